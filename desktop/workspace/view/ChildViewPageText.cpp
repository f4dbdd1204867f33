// Saving the text of the page, or of every page, to a file the user names:
// the page view writes it, the program's own chooser asks where, and a
// write that fails (a full disk, a folder that cannot be written) is told.
#include "ChildView.h"

#include "BrowseDialog.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"

#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kTextFilter = "Text Files (*.txt)\0*.txt\0\0"sv;
const QString kTextNotSaved = QStringLiteral("ET1");

// Starts where the program's other choosers start and, as they do, in the
// folder chosen last; the answer is kept for the view to tell a failed
// write from a cancel.
class CTextChooser : public CPagreloDialogs {
public:
    explicit CTextChooser(std::shared_ptr<QString> target) : m_pTarget(std::move(target)) {}

    QString AskSaveTextPath(QWidget* parent, const QString& suggestedName) override
    {
        const QByteArray name = suggestedName.toUtf8();
        CBrowseDialog dlg(false, "txt", name.isEmpty() ? nullptr : name.constData(),
                          quorvix::OFN_HIDEREADONLY | quorvix::OFN_OVERWRITEPROMPT, kTextFilter, parent);
        *m_pTarget = dlg.DoModal() == quorvix::kBrowseOk ? dlg.GetPathName() : QString();
        return *m_pTarget;
    }

private:
    std::shared_ptr<QString> m_pTarget;
};

}  // namespace

void CChildView::UseTextChooser()
{
    SetDialogs(std::make_unique<CTextChooser>(m_pTextTarget));
}

void CChildView::SaveText(bool (CPagrelo::*save)())
{
    m_pTextTarget->clear();
    if ((this->*save)() || m_pTextTarget->isEmpty()) return;
    quorvix::QuorvixMessageBox(this, quorvix::FillIn(GetLangString(kTextNotSaved), *m_pTextTarget),
                               win::MB_OK | win::MB_ICONERROR);
}

void CChildView::OnSavePageText()
{
    SaveText(&CPagrelo::SavePageText);
}

void CChildView::OnSaveDocText()
{
    SaveText(&CPagrelo::SaveDocText);
}
