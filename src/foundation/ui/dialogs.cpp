/*
 * Opens the application's message, choice and password dialogs over the window of a widget. The
 * public functions drop the keyboard focus, wait a short pause in afterPause, then build a
 * ButtonOnlyDialog and hand it to openDialog, which sizes it and puts it on a ModalBackdrop.
 * Nothing here blocks: the answer arrives through callbacks, run by closeWith after the dialog has
 * closed. The order in which buttons are added matters, because it decides what Enter presses.
 */
#include "foundation/ui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/ui/theme.h"
#include "platform/navigation/navigator.h"
#include "platform/widgets/modalbackdrop.h"

namespace
{

constexpr int focusPauseMs = 100;
// Narrower dialogs wrap their message into a tall column.
constexpr int dialogMinWidth = 320;

// Drops the keyboard focus and gives the field that had it.
QWidget *dropFocus()
{
    // Gives nullptr when nothing had the focus, so callers must allow for it.
    QWidget *focused = QApplication::focusWidget();
    if (focused)
        focused->clearFocus();
    return focused;
}

// The common opening: focus away, the pause, and nothing if context is gone.
// then gets the field the dialog speaks of: context when it is a field,
// otherwise the one that had the focus (nullptr when it is gone too).
void afterPause(QObject *context, std::function<void(QWidget *)> then)
{
    auto *contextWidget = qobject_cast<QWidget *>(context);
    // A field is a child widget that takes focus by a click. Qt::StrongFocus contains the
    // ClickFocus bit and passes; Qt::TabFocus and Qt::NoFocus do not, and neither does a top-level
    // window.
    const bool contextIsField =
        contextWidget && !contextWidget->isWindow() && (contextWidget->focusPolicy() & Qt::ClickFocus);
    QPointer<QWidget> about(contextIsField ? contextWidget : nullptr);
    // The focus is dropped even when context is null; the call ends only after that.
    QPointer<QWidget> focused(dropFocus());
    if (!about)
        about = focused;
    if (!context)
        return;
    // With context as the timer's receiver, Qt drops the call if context is destroyed during the
    // pause. That is why the dialogs below can use their guarded context without another check.
    // The field may still vanish on its own, and then reads as nullptr.
    QTimer::singleShot(focusPauseMs, context, [about, then = std::move(then)] { then(about); });
}

// Closes only through its buttons, and the keys that stand for them: Escape
// for its cancel (a dialog without one closes and does nothing), Enter for
// its default button.
class ButtonOnlyDialog : public QDialog
{
public:
    explicit ButtonOnlyDialog(QWidget *parent) : QDialog(parent)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(true);
    }
    // QDialog sends its own ways of closing, such as the window's close button, through reject().
    // Left empty, it keeps the dialog open; closeWith closes through done() instead.
    void reject() override {}
    void setCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }
    // Kept here: a dialog inside the window is no window of its own, and
    // QDialog loses track of its default button once one has had the focus.
    void setDefaultButton(QPushButton *button) { m_default = button; }
    // Takes the callback by value, so it does not depend on the dialog's members once closing has
    // begun. The dialog is closed first, which lets the callback open another one; an empty
    // callback just closes.
    void closeWith(std::function<void()> then)
    {
        done(0);
        if (then)
            then();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            closeWith(m_onCancel);
            return;
        }
        // The Enter key of the numeric keypad arrives with KeypadModifier, so that modifier alone
        // is accepted. Enter with Ctrl, Shift or Alt is left to QDialog.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (!event->modifiers() || event->modifiers() == Qt::KeypadModifier) && m_default &&
            m_default->isVisible() && m_default->isEnabled()) {
            event->accept();
            m_default->click();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    // Stays empty until setCancel is called; Escape then closes without running anything.
    std::function<void()> m_onCancel;
    QPointer<QPushButton> m_default;
};

// A dialog under construction and the row that addButton appends to.
struct MessageParts {
    ButtonOnlyDialog *dialog;
    QHBoxLayout *buttons;
};

// Builds the title, the message and an empty button row, but does not show the dialog. context
// must not be null, as its window becomes the parent.
MessageParts messageDialog(QWidget *context, const QString &objectName, const QString &title, const QString &message)
{
    auto *dialog = new ButtonOnlyDialog(context->window());
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    // Plain text, so that characters such as "<" in a title or message are shown instead of being
    // read as markup.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    auto *messageLabel = new QLabel(message, dialog);
    messageLabel->setObjectName(QStringLiteral("dialogMessage"));
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);
    auto *buttons = new QHBoxLayout;
    // The stretch comes first and pushes the buttons added later to the trailing edge.
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return {dialog, buttons};
}

// A Cancel button also lends its action to Escape; an Action button answers to its own click, and
// to Enter when it is the default.
enum class ButtonRole { Cancel, Action };

// The last button added is the default one, pressed by Enter.
void addButton(MessageParts &parts, const QString &text, const QColor &color, std::function<void()> action,
               ButtonRole role = ButtonRole::Action)
{
    QPushButton *button = raisedButton(text, color, parts.dialog);
    ButtonOnlyDialog *dialog = parts.dialog;
    // The action is copied here because the connection below moves it away; the reverse order
    // would leave Escape with an empty callback.
    if (role == ButtonRole::Cancel)
        dialog->setCancel(action);
    QObject::connect(button, &QPushButton::clicked, dialog,
                     [dialog, action = std::move(action)] { dialog->closeWith(action); });
    dialog->setDefaultButton(button);
    parts.buttons->addWidget(button);
}

// A flat button filled with its own colour, its text white. Its size and
// corners are the style sheet's "raised" look; the colour varies with the
// dialog, so the button paints it.
class RaisedButton : public QPushButton
{
public:
    RaisedButton(const QString &text, const QColor &colour, QWidget *parent) : QPushButton(text, parent)
    {
        // Kept as a property, from which paintEvent reads it at each repaint.
        setProperty("colour", colour);
        Theme::setLook(this, "raised");
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(property("colour").value<QColor>());
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        p.setPen(Qt::white);
        // TextShowMnemonic draws "&x" as an underlined x, as ordinary buttons do, instead of
        // showing the ampersand.
        p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
};

} // namespace

QPushButton *raisedButton(const QString &text, const QColor &color, QWidget *parent)
{
    return new RaisedButton(text, color, parent);
}

// Shows the dialog inside the window of context and returns its backdrop, or nullptr when there is
// no context and the dialog opens as a window of its own. keepClear is the widget handed to the
// backdrop to be kept clear.
ModalBackdrop *openDialog(QWidget *context, QDialog *dialog, QWidget *keepClear)
{
    if (!context) {
        // No window to sit in: a window of its own.
        dialog->open();
        return nullptr;
    }
    QWidget *window = context->window();
    // Without a given widget, the one with the focus is taken, provided it is in the same window
    // and not part of the dialog itself.
    if (!keepClear) {
        QWidget *focused = QApplication::focusWidget();
        if (focused && focused->window() == window && !dialog->isAncestorOf(focused))
            keepClear = focused;
    }
    // The style sheet and the layout must be applied before measuring, or the size hints below
    // would come from unstyled or outdated contents.
    dialog->ensurePolished();
    if (dialog->layout())
        dialog->layout()->activate();
    // The window's limit wins over the minimum. A hint of 250 in a window 1000 wide gives 320; in
    // a window 300 wide it gives 270.
    const int width = std::min(std::max(dialogMinWidth, dialog->sizeHint().width()), window->width() * 9 / 10);
    // Wrapped text grows taller as it gets narrower, so the height is asked for the width just
    // chosen and then raised to the minimum hint if it falls short.
    const int height = dialog->hasHeightForWidth() ? dialog->heightForWidth(width) : dialog->sizeHint().height();
    auto *backdrop =
        new ModalBackdrop(window, dialog, QSize(width, std::max(height, dialog->minimumSizeHint().height())));
    // A widget from another window has no place under this backdrop and is ignored.
    if (keepClear && keepClear->window() == window)
        backdrop->setKeepClear(keepClear);
    backdrop->present();
    return backdrop;
}

// Its single button is both the cancel and the default one, with no action behind it, so Escape,
// Enter and a click all simply close the alert.
void showSimpleAlert(QWidget *context, const QString &title, const QString &message, const QString &buttonText,
                     const QColor &buttonColor)
{
    QPointer<QWidget> guard(context);
    afterPause(context, [guard, title, message, buttonText, buttonColor](QWidget *focused) {
        MessageParts parts = messageDialog(guard, QStringLiteral("simpleAlert"), title, message);
        addButton(parts, buttonText, buttonColor, {}, ButtonRole::Cancel);
        openDialog(guard, parts.dialog, focused);
    });
}

// The confirm button is added last, so Enter confirms. Escape does the same as the cancel button
// and runs onCancel.
void showConfirmDialog(QWidget *context, const QString &title, const QString &message, const QString &cancelText,
                       const QString &confirmText, std::function<void()> onConfirm, std::function<void()> onCancel)
{
    QPointer<QWidget> guard(context);
    afterPause(context, [guard, title, message, cancelText, confirmText, onConfirm = std::move(onConfirm),
                         onCancel = std::move(onCancel)](QWidget *focused) {
        MessageParts parts = messageDialog(guard, QStringLiteral("confirmDialog"), title, message);
        addButton(parts, cancelText, Theme::color(Theme::Role::DialogButton), onCancel, ButtonRole::Cancel);
        addButton(parts, confirmText, Theme::color(Theme::Role::DialogButton), onConfirm);
        openDialog(guard, parts.dialog, focused);
    });
}

namespace
{

// What Escape does in a dialog that has no cancel button: run the first action, or close without
// running anything.
enum class EscapeWithoutCancel { RunsFirst, OnlyCloses };

void doubleActionDialog(QWidget *context, const QString &title, const QString &message, const QString &cancelText,
                        const QString &firstText, std::function<void()> firstAction, const QString &secondText,
                        std::function<void()> secondAction, std::function<void()> onCancel, EscapeWithoutCancel escape)
{
    QPointer<QWidget> guard(context);
    // The captures are copies, because the lambda runs after the pause, when the strings the
    // caller passed by reference may be gone.
    afterPause(context, [=](QWidget *focused) {
        MessageParts parts = messageDialog(guard, QStringLiteral("doubleActionDialog"), title, message);
        if (!cancelText.isEmpty())
            addButton(parts, cancelText, Theme::color(Theme::Role::DialogButton), onCancel, ButtonRole::Cancel);
        // Only without a cancel text can the first button take the cancel role; otherwise it would
        // replace the action Escape already got from the cancel button.
        const bool firstIsCancel = cancelText.isEmpty() && escape == EscapeWithoutCancel::RunsFirst;
        addButton(parts, firstText, Theme::color(Theme::Role::DialogButton), firstAction,
                  firstIsCancel ? ButtonRole::Cancel : ButtonRole::Action);
        addButton(parts, secondText, Theme::color(Theme::Role::DialogButton), secondAction);
        openDialog(guard, parts.dialog, focused);
    });
}

} // namespace

// With an empty cancelText no cancel button is made, onCancel is not used, and Escape runs
// firstAction. Enter runs secondAction.
void showDoubleActionDialog(QWidget *context, const QString &title, const QString &message, const QString &cancelText,
                            const QString &firstText, std::function<void()> firstAction, const QString &secondText,
                            std::function<void()> secondAction, std::function<void()> onCancel)
{
    doubleActionDialog(context, title, message, cancelText, firstText, std::move(firstAction), secondText,
                       std::move(secondAction), std::move(onCancel), EscapeWithoutCancel::RunsFirst);
}

// Asks for a password and runs onSuccess once the typed text equals expected. Escape and "Annuler"
// close the dialog and run onCancel.
void showDialogPassword(QWidget *context, const QString &expected, std::function<void()> onSuccess,
                        std::function<void()> onCancel)
{
    QPointer<QWidget> guard(context);
    afterPause(context, [=](QWidget *focused) {
        auto *dialog = new ButtonOnlyDialog(guard->window());
        dialog->setObjectName(QStringLiteral("passwordDialog"));
        auto *layout = new QVBoxLayout(dialog);
        auto *label = new QLabel(QStringLiteral("Mot de passe"), dialog);
        auto *field = new QLineEdit(dialog);
        field->setObjectName(QStringLiteral("passwordField"));
        field->setEchoMode(QLineEdit::Password);
        label->setBuddy(field);
        auto *error = new QLabel(QStringLiteral("Mot de passe erroné"), dialog);
        error->setObjectName(QStringLiteral("passwordError"));
        Theme::setLook(error, "formError");
        error->hide();
        layout->addWidget(label);
        layout->addWidget(field);
        layout->addWidget(error);

        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *cancel = new QPushButton(QStringLiteral("Annuler"), dialog);
        auto *open = new QPushButton(QStringLiteral("ouvrir"), dialog);
        for (QPushButton *button : {cancel, open}) {
            button->setFlat(true);
            // Neither is the dialog's default: Enter in the field presses
            // "ouvrir" through the field, never "Annuler" by its focus.
            button->setAutoDefault(false);
            button->setDefault(false);
            buttons->addWidget(button);
        }
        layout->addLayout(buttons);

        dialog->setCancel(onCancel);
        QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, onCancel] { dialog->closeWith(onCancel); });
        QObject::connect(open, &QPushButton::clicked, dialog, [dialog, field, error, expected, onSuccess] {
            // The comparison is exact, with case and spaces counting. A mismatch keeps the dialog
            // open and shows the error, which stays visible during further tries.
            if (field->text() != expected) {
                error->show();
                return;
            }
            dialog->closeWith(onSuccess);
        });
        // setDefaultButton is not called for this dialog, so Enter reaches "ouvrir" through this
        // connection and the check runs once.
        QObject::connect(field, &QLineEdit::returnPressed, open, &QPushButton::click);
        openDialog(guard, dialog, focused);
        // afterPause took the focus away; it goes to the password field once the dialog is open,
        // so typing can start at once.
        field->setFocus(Qt::OtherFocusReason);
    });
}

// Clears the focus only when it lies in the same window as context; a field being edited in
// another window keeps it.
void closeKeyboard(QWidget *context)
{
    if (!context)
        return;
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused->window() == context->window())
        focused->clearFocus();
}

// Runs an app bar action after the focus has been dropped and the pause has passed, so a field can
// react to losing the focus first. If context is destroyed during the pause, the action does not
// run.
void safeAppBarAction(QObject *context, std::function<void()> action)
{
    // Without a context the action is the application's and always runs.
    afterPause(context ? context : qApp, [action = std::move(action)](QWidget *) {
        if (action)
            action();
    });
}

// Leaves the page with the result "cancel"; a page that has no navigator stays as it is.
void popCancel(QWidget *page)
{
    if (Navigator *navigator = Navigator::of(page))
        navigator->pop(QStringLiteral("cancel"));
}

// Offers to leave without saving or to save, the latter being the default for Enter. Without
// dontSave, the page is popped as cancelled.
void askSaveBeforeLeaving(QWidget *page, std::function<void()> save, std::function<void()> dontSave)
{
    // The default answer runs only when the user chooses it, possibly long after this call, so it
    // holds the page through a QPointer and not a bare pointer.
    QPointer<QWidget> guard(page);
    if (!dontSave)
        dontSave = [guard] { popCancel(guard); };
    // "Ne pas enregistrer" drops what was typed: Escape only closes the
    // question and leaves the page as it was.
    doubleActionDialog(page, QStringLiteral("Voulez-vous enregistrer avant de quitter?"), QString(), QString(),
                       QStringLiteral("Ne pas enregistrer"), std::move(dontSave), QStringLiteral("ENREGISTRER"),
                       std::move(save), {}, EscapeWithoutCancel::OnlyCloses);
}
