#pragma once

// The rows of a CSV file as Python's csv module reads it (";" separated,
// ISO-8859-1): a reader that is not ours.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>

// One list of fields per row; a single "<...>" entry says why nothing was read.
inline QList<QStringList> pythonCsvRows(const QByteArray &bytes)
{
    QTemporaryFile file;
    if (!file.open())
        return {{QStringLiteral("<no file>")}};
    file.write(bytes);
    file.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
                                 "    for row in csv.reader(f, delimiter=';'):\n"
                                 "        sys.stdout.write(json.dumps(row) + '\\n')\n"),
                  file.fileName()});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {{QStringLiteral("<python: ") + QString::fromUtf8(python.readAllStandardError()) + QLatin1Char('>')}};
    QList<QStringList> rows;
    for (const QByteArray &line : python.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList row;
        const QJsonArray fields = QJsonDocument::fromJson(line).array();
        for (const QJsonValue &v : fields)
            row.append(v.toString());
        rows.append(row);
    }
    return rows;
}

inline QByteArray readFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
