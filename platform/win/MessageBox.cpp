#include "MessageBox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <vector>

namespace win {
namespace {

QMessageBox::Icon IconOf(unsigned flags)
{
    switch (flags & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// What a title bar holds beside its title: the window's icon and three
// buttons, with their margins.
constexpr int kTitleBarRoom = 140;

// The box is as wide as its texts, but a window manager cuts a longer title
// to what its window leaves ("Speichern u… bestätigen"): the box is made
// wide enough for its whole title, in the bold face title bars use.
void GiveTitleRoom(QMessageBox& box, const QString& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont bold = box.font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(caption) + kTitleBarRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

int ShowQtMessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags)
{
    // Texts come from documents and language files: markup in them is text
    // to show, never formatting. A CR LF is one line break.
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(IconOf(flags), caption, QString(), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(plain);
    struct Button {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Button> buttons;
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO:
            buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
            break;
        case MB_RETRYCANCEL:
            buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        default:
            buttons = {{QMessageBox::Ok, IDOK}};
            break;
    }
    int escapeResult = IDCANCEL;
    for (const Button& b : buttons) box.addButton(b.button);
    if ((flags & MB_TYPEMASK) == MB_OK)
        escapeResult = IDOK;
    else if ((flags & MB_TYPEMASK) == MB_YESNO)
        escapeResult = IDNO;
    box.setDefaultButton(static_cast<QMessageBox::StandardButton>(buttons.begin()->button));
    GiveTitleRoom(box, caption);
    const int pressed = box.exec();
    for (const Button& b : buttons)
        if (pressed == b.button) return b.result;
    return escapeResult;
}

class QtMessageBoxes final : public IMessageBoxes {
public:
    int Show(QWidget* parent, const MessageBoxRequest& request) override
    {
        return ShowQtMessageBox(parent, request.text, request.caption, request.flags);
    }
};

}  // namespace

IMessageBoxes& IMessageBoxes::Production()
{
    static QtMessageBoxes boxes;
    return boxes;
}

int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags)
{
    return quorvix::Seam<IMessageBoxes>::Get().Show(parent, MessageBoxRequest{text, caption, flags});
}

}  // namespace win
