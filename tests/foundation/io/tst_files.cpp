/*
 * Checks CSV output, the local data folder, image saving, storage transfers and file opening
 * against a real temporary folder and a local DevService. init() builds the folder, the service
 * and the storage client anew for every test and data row, and cleanup() takes them down in
 * reverse order. Asynchronous calls put their outcome in an empty optional that QTRY_VERIFY polls,
 * which keeps "no answer yet" apart from "answered with a failure". The tests then look at the
 * files on disk, at the service's stored objects and at its request log, so they can also prove
 * that a refused call sent nothing.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "devservice/lib/devservice.h"
#include "foundation/io/files.h"
#include "platform/net/cloudstorage.h"
#include "platform/system/systemservices.h"

namespace
{

// The marker keeps a file that cannot be opened apart from an empty one, so comparisons fail with
// a readable value.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed QVERIFY returns from this helper only: the test is marked as failed but its caller goes
// on. The file is closed when the helper ends, so callers can read the complete content right
// afterwards.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Notes whether a warning starting with prefix was logged, passing every
// message on so that QTest::ignoreMessage still sees it.
class WarningWatch
{
public:
    explicit WarningWatch(QString prefix)
    {
        // The prefix and the flag are set before the handler is installed, so a message arriving
        // right away is judged against this watch and not an earlier one.
        s_prefix = std::move(prefix);
        s_seen = false;
        s_previous = qInstallMessageHandler(&WarningWatch::handle);
    }
    // Puts the earlier handler back, so a watch must end before any handler installed ahead of it
    // is removed.
    ~WarningWatch() { qInstallMessageHandler(s_previous); }
    bool seen() const { return s_seen; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && message.startsWith(s_prefix))
            s_seen = true;
        if (s_previous)
            s_previous(type, context, message);
    }
    // Static because Qt takes a plain function as message handler, with no object to pass along.
    // Two watches alive at once would share this state, so use one at a time.
    static inline QString s_prefix;
    static inline bool s_seen = false;
    static inline QtMessageHandler s_previous = nullptr;
};

// The smallest valid PNG: a 1 x 1 picture.
const QByteArray png = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void csvBytes_data();
    void csvBytes();
    void writeCsvReplacesTheFile();
    void failedWriteIsReported();
    void localDataFolderIsCreated();
    void plainBaseNames_data();
    void plainBaseNames();
    void savedImageReplacesOlderFile();
    void failedImageDownloadKeepsOlderFile();
    void downloadThatIsNoImageKeepsOlderFile_data();
    void downloadThatIsNoImageKeepsOlderFile();
    void storageRoundTrip();
    void storageRefusesPathsOutsideTheFolder();
    void opensOnlyImagesAndPdf_data();
    void opensOnlyImagesAndPdf();

private:
    // Members are destroyed in reverse order of declaration, so even without cleanup() the client
    // goes before the service and the folder goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DevService> m_service;
    std::unique_ptr<CloudStorage> m_storage;
};

void TestFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Redirects the documents folder before any test asks for the local data folder, which is
    // created below it. Without this the tests would write into the user's own documents.
    setDocumentsFolder(m_dir->path());
    m_service = std::make_unique<DevService>();
    // The service listens before the client is built, since the client is given the base address
    // at construction.
    QVERIFY(m_service->listen());
    m_storage = std::make_unique<CloudStorage>(m_service->baseUrl(), QStringLiteral("brevane-demo.appspot.com"));
}

void TestFiles::cleanup()
{
    // The client goes before the service it talks to, and the folder setting is cleared before
    // QTemporaryDir deletes the folder it points to.
    m_storage.reset();
    m_service.reset();
    setDocumentsFolder(QString());
    m_dir.reset();
}

void TestFiles::csvBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // A lone CR, a lone LF and a CR LF pair each become one CR LF. In "d\r\r\ne" the first CR
    // counts as a line end of its own and the following pair as a second, giving two.
    QTest::newRow("mixed line ends") << QStringLiteral("a\r\nb\rc\nd\r\r\ne")
                                     << QByteArray("a\r\nb\r\nc\r\nd\r\n\r\ne");
    // The pair after x is taken as a whole and the LF behind it is another line end, so x is
    // followed by two; the final CR is completed too.
    QTest::newRow("no CR CR LF") << QStringLiteral("x\r\n\ny\r") << QByteArray("x\r\n\r\ny\r\n");
    QTest::newRow("Latin-1 letters, one byte each")
        << QStringLiteral("Zoé;Été;Ç;ÿ") << QByteArray("Zo\xE9;\xC9t\xE9;\xC7;\xFF");
    // Typographic quotes have no Latin-1 byte and fall back to the straight ASCII ones, while é
    // keeps its single byte E9.
    QTest::newRow("quotes") << QStringLiteral("l’été ‘x’ “y”") << QByteArray("l'\xE9t\xE9 'x' \"y\"");
    QTest::newRow("dashes and ellipsis") << QStringLiteral("9–10 — fin…") << QByteArray("9-10 - fin...");
    // One character may become several, Œ to OE and € to EUR, so the output can be longer than the
    // text.
    QTest::newRow("oe and euro") << QStringLiteral("Œuvre, sœur: 5 €") << QByteArray("OEuvre, soeur: 5 EUR");
    // The dog is one character but two UTF-16 units; it must give one question mark, not two.
    QTest::newRow("anything else") << QStringLiteral("chien 🐶 犬") << QByteArray("chien ? ?");
}

void TestFiles::csvBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // The leading :: is needed because the test slot has the same name and would hide the function
    // being tested.
    QCOMPARE(::csvBytes(text), bytes);
}

void TestFiles::writeCsvReplacesTheFile()
{
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("Revenu-Service.csv"));
    // The old content is longer on purpose: a write that did not truncate the file would leave its
    // tail behind the new text.
    writeAll(path, QByteArray("old content that is longer than the new one\n"));
    const Result<bool> written = writeCsv(path, QStringLiteral("TOTAL:;12.50\nARGENT:;10.00 €\n"));
    QVERIFY2(written.ok(), qPrintable(written.errorText()));
    // Line ends and the euro sign come out converted, so writeCsv applies the same rules as
    // csvBytes.
    QCOMPARE(readAll(path), QByteArray("TOTAL:;12.50\r\nARGENT:;10.00 EUR\r\n"));
}

void TestFiles::failedWriteIsReported()
{
    // The parent folder does not exist and the write must not create it; the error has to name the
    // path that failed.
    const QString missingFolder = QDir(m_dir->path()).filePath(QStringLiteral("nowhere/out.csv"));
    const Result<bool> written = writeCsv(missingFolder, QStringLiteral("a"));
    QVERIFY(!written.ok());
    QVERIFY(written.errorText().contains(missingFolder));

    // A folder in the way: the write fails and the folder stays.
    const QString folder = QDir(m_dir->path()).filePath(QStringLiteral("taken.csv"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!writeFileBytes(folder, "x").ok());
    QVERIFY(QFileInfo(folder).isDir());
}

void TestFiles::localDataFolderIsCreated()
{
    const QString expected = QDir(m_dir->path()).filePath(QStringLiteral("brevane"));
    // Checked first, so that the folder found afterwards is known to come from the utilLocalPath()
    // call.
    QVERIFY(!QFileInfo::exists(expected));
    QCOMPARE(utilLocalPath(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(localDataFile(QStringLiteral("logo.jpg")), std::optional<QString>(expected + QStringLiteral("/logo.jpg")));
}

void TestFiles::plainBaseNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("photo") << QStringLiteral("3f2a-9c.jpg") << true;
    QTest::newRow("accents and blanks") << QStringLiteral("Minou été 2.png") << true;
    // Two dots are refused only as the entire name; inside a longer name they are harmless
    // characters and the name stays plain.
    QTest::newRow("dots inside") << QStringLiteral("a..b.jpg") << true;
    QTest::newRow("parent") << QStringLiteral("../x") << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << false;
    QTest::newRow("dot") << QStringLiteral(".") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("subfolder") << QStringLiteral("a/b.jpg") << false;
    // The backslash and the drive letter are refused on every platform, even where they would be
    // legal in a file name.
    QTest::newRow("backslash") << QStringLiteral("..\\x.jpg") << false;
    QTest::newRow("drive") << QStringLiteral("C:x.jpg") << false;
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
    QTest::newRow("control character") << QStringLiteral("a\nb.jpg") << false;
}

void TestFiles::plainBaseNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(isPlainBaseName(name), plain);
    // One rule governs local files and storage objects: whatever isPlainBaseName() refuses must
    // give no path at all, neither from localDataFile() nor from photoObjectPath().
    QCOMPARE(localDataFile(name).has_value(), plain);
    QCOMPARE(photoObjectPath(QStringLiteral("12"), name).has_value(), plain);
    // The name is tried as the folder part as well, since that part also ends up in the object
    // path.
    QCOMPARE(photoObjectPath(name, QStringLiteral("chien.jpg")).has_value(), plain);
}

void TestFiles::savedImageReplacesOlderFile()
{
    // The object is a PNG under a .jpg name, and saving must accept it.
    m_service->store().storageObjects.insert(QStringLiteral("brevane/12/logo.jpg"), {png, "image/png"});
    const QString target = QDir(utilLocalPath()).filePath(QStringLiteral("logo.jpg"));
    writeAll(target, "older logo");
    std::optional<QString> result;
    saveImageFromUrl(m_storage->downloadUrl(QStringLiteral("brevane/12/logo.jpg")), QStringLiteral("logo.jpg"), this,
                     [&](const QString &saved) { result = saved; });
    QTRY_VERIFY(result.has_value());
    QCOMPARE(*result, QStringLiteral("file://") + target);
    QCOMPARE(readAll(target), png);
}

void TestFiles::failedImageDownloadKeepsOlderFile()
{
    const QString target = QDir(utilLocalPath()).filePath(QStringLiteral("logo.jpg"));
    writeAll(target, "older logo");
    std::optional<QString> result;
    saveImageFromUrl(m_storage->downloadUrl(QStringLiteral("brevane/12/absent.jpg")), QStringLiteral("logo.jpg"), this,
                     [&](const QString &saved) { result = saved; });
    QTRY_VERIFY(result.has_value());
    // An empty string is the failure result; the optional having a value shows that the callback
    // did run.
    QCOMPARE(*result, QString());
    QCOMPARE(readAll(target), QByteArray("older logo"));

    // A name that would leave the folder saves nothing and asks nothing.
    result.reset();
    // The failed download above was logged, so the log is emptied before checking that the next
    // call sends no request.
    m_service->clearLog();
    saveImageFromUrl(m_storage->downloadUrl(QStringLiteral("brevane/12/logo.jpg")), QStringLiteral("../logo.jpg"), this,
                     [&](const QString &saved) { result = saved; });
    QTRY_VERIFY(result.has_value());
    QCOMPARE(*result, QString());
    QVERIFY(m_service->requestLog().isEmpty());
}

void TestFiles::downloadThatIsNoImageKeepsOlderFile_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("error page") << QByteArray("<html><body>404 introuvable</body></html>") << QByteArray("text/html");
    // The declared type says image but the bytes do not, so the header alone must not be enough to
    // replace the file.
    QTest::newRow("stray bytes as an image") << QByteArray("EVIL-BYTES") << QByteArray("image/jpeg");
    QTest::newRow("empty") << QByteArray() << QByteArray("image/png");
    // The first half of the PNG still has a correct signature, so this row fails any check that
    // looks just at the start of the data.
    QTest::newRow("cut-off image") << png.left(png.size() / 2) << QByteArray("image/png");
}

void TestFiles::downloadThatIsNoImageKeepsOlderFile()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, type);
    m_service->store().storageObjects.insert(QStringLiteral("brevane/12/logo.jpg"), {body, type});
    const QString target = QDir(utilLocalPath()).filePath(QStringLiteral("logo.jpg"));
    // The file already holds a valid picture, so the last comparison shows that it was not
    // touched, emptied or removed.
    writeAll(target, png);
    std::optional<QString> result;
    saveImageFromUrl(m_storage->downloadUrl(QStringLiteral("brevane/12/logo.jpg")), QStringLiteral("logo.jpg"), this,
                     [&](const QString &saved) { result = saved; });
    QTRY_VERIFY(result.has_value());
    QCOMPARE(*result, QString());
    QCOMPARE(readAll(target), png);
}

void TestFiles::storageRoundTrip()
{
    const QString objectPath = *photoObjectPath(QStringLiteral("12"), QStringLiteral("chien 1.jpg"));
    QCOMPARE(objectPath, QStringLiteral("brevane/12/chien 1.jpg"));
    // The object path is a single segment of the URL, so its slashes are written as %2F and the
    // blank as %20. FullyEncoded is needed because toString() would otherwise show the blank
    // decoded.
    QCOMPARE(m_storage->downloadUrl(objectPath).toString(QUrl::FullyEncoded),
             m_service->baseUrl().toString() +
                 QStringLiteral("v0/b/brevane-demo.appspot.com/o/brevane%2F12%2Fchien%201.jpg?alt=media"));

    const QString local = QDir(utilLocalPath()).filePath(QStringLiteral("chien 1.jpg"));
    writeAll(local, png);
    std::optional<bool> uploaded;
    m_storage->upload(local, objectPath, this, [&](bool ok, const QString &) { uploaded = ok; });
    QTRY_VERIFY(uploaded.has_value());
    QVERIFY(*uploaded);
    const LoggedRequest upload = m_service->requestLog().last();
    QCOMPARE(upload.method, QByteArray("POST"));
    QCOMPARE(upload.script, QStringLiteral("v0/b/brevane-demo.appspot.com/o"));
    QCOMPARE(upload.fields, (QList<QPair<QString, QString>>{{QStringLiteral("name"), objectPath}}));
    QCOMPARE(m_service->store().storageObjects.value(objectPath).bytes, png);
    // The stored type follows the picture's bytes: the local file is named .jpg but holds a PNG.
    QCOMPARE(m_service->store().storageObjects.value(objectPath).contentType, QByteArray("image/png"));

    // Fetched back into a missing local file.
    QFile::remove(local);
    std::optional<bool> downloaded;
    downloadFileFromStorage(*m_storage, objectPath, local, this, [&](bool ok) { downloaded = ok; });
    QTRY_VERIFY(downloaded.has_value());
    QVERIFY(*downloaded);
    // The log holds the decoded path, so it is compared with the plain object path and not the %2F
    // form.
    QCOMPARE(m_service->requestLog().last().script, QStringLiteral("v0/b/brevane-demo.appspot.com/o/") + objectPath);
    QCOMPARE(readAll(local), png);

    std::optional<bool> removed;
    m_storage->remove(objectPath, this, [&](bool ok, const QString &) { removed = ok; });
    QTRY_VERIFY(removed.has_value());
    QVERIFY(*removed);
    QCOMPARE(m_service->requestLog().last().method, QByteArray("DELETE"));
    QCOMPARE(m_service->requestLog().last().script, QStringLiteral("v0/b/brevane-demo.appspot.com/o/") + objectPath);
    QVERIFY(!m_service->store().storageObjects.contains(objectPath));

    // Gone: a download fails and keeps the local file; a delete's failure only reaches the console.
    downloaded.reset();
    // Registered before the call, as ignoreMessage() only covers later messages; the test also
    // fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Téléchargement de brevane/12/chien 1.jpg")));
    downloadFileFromStorage(*m_storage, objectPath, local, this, [&](bool ok) { downloaded = ok; });
    QTRY_VERIFY(downloaded.has_value());
    QVERIFY(!*downloaded);
    QCOMPARE(readAll(local), png);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Suppression de brevane/12/chien 1.jpg")));
    // firebaseDeleteFile() takes no callback, so the warning is the one sign that the delete has
    // ended. The watch is installed before the call to be sure of seeing it.
    const WarningWatch deleteFailure(QStringLiteral("Suppression de brevane/12/chien 1.jpg"));
    firebaseDeleteFile(*m_storage, objectPath);
    QTRY_VERIFY(deleteFailure.seen());
    // Upload, download, delete, then the failed download and the failed delete: five requests, so
    // nothing was retried.
    QCOMPARE(m_service->requestLog().size(), 5);
}

void TestFiles::storageRefusesPathsOutsideTheFolder()
{
    const QString local = QDir(utilLocalPath()).filePath(QStringLiteral("x.jpg"));
    // The local file exists and is a valid picture, so a refusal can come only from the object
    // path.
    writeAll(local, png);
    // Covers a parent step in the middle and at the start, an empty segment, backslashes and an
    // empty path.
    const QStringList refused = {QStringLiteral("brevane/12/../x"), QStringLiteral("../x"),
                                 QStringLiteral("brevane//x"), QStringLiteral("brevane\\12\\x"), QString()};
    for (const QString &path : refused) {
        QVERIFY2(!CloudStorage::isValidObjectPath(path), qPrintable(path));
        std::optional<QString> error;
        // A success is stored as an empty text and a failure as its reason, so the check for a
        // non-empty text fails if the path was accepted.
        m_storage->upload(local, path, this, [&](bool ok, const QString &why) { error = ok ? QString() : why; });
        QTRY_VERIFY(error.has_value());
        QVERIFY(!error->isEmpty());
        // Cleared so that the wait below is met by the answer of remove() and not by the one left
        // from upload().
        error.reset();
        m_storage->remove(path, this, [&](bool ok, const QString &why) { error = ok ? QString() : why; });
        QTRY_VERIFY(error.has_value());
        QVERIFY(!error->isEmpty());
    }
    // The refusals must happen before anything is sent, for uploads and deletes alike.
    QVERIFY(m_service->requestLog().isEmpty());
}

void TestFiles::opensOnlyImagesAndPdf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opened");
    QTest::newRow("picture") << QStringLiteral("chien.jpg") << png << true;
    // The content decides, not the extension: a picture named .txt opens, while the script and the
    // HTML page below do not, despite their picture names.
    QTest::newRow("picture under another name") << QStringLiteral("chien.txt") << png << true;
    QTest::newRow("pdf") << QStringLiteral("facture.pdf") << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n")
                         << true;
    QTest::newRow("script named as a picture")
        << QStringLiteral("chien.jpg") << QByteArray("#!/bin/sh\necho hi\n") << false;
    QTest::newRow("html named as a picture")
        << QStringLiteral("x.png") << QByteArray("<html><script>x</script></html>") << false;
}

void TestFiles::opensOnlyImagesAndPdf()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, opened);
    // Records the files handed to the system instead of opening them. It must exist before
    // openImageOrPdf() is called, which is not given it as an argument.
    RecordingSystemServices system;
    const QString path = QDir(utilLocalPath()).filePath(name);
    writeAll(path, content);
    // The warning is announced just for the refused rows, because QtTest fails a test whose
    // announced message does not appear.
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fichier non ouvert")));
    QCOMPARE(openImageOrPdf(path), opened);
    // Checks the effect as well as the return value: a refused file must never reach the system.
    QCOMPARE(system.openedFiles.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(system.openedFiles.first().first, path);
}

QTEST_MAIN(TestFiles)
#include "tst_files.moc"
