#pragma once
// What every command target of the document view works over, and what they
// share: the texts and boxes in the interface language, the key file, and the
// question about edits not in the document yet.
#include "CmdTarget.h"
#include "DocumentView.h"
#include "PageArea.h"

#include <QString>

#include <memory>

class CQuorvixDocument;
class CToolController;
class IViewHost;
class QWidget;

namespace quorvix {
class CSigningProcess;
struct ViewSettings;
}  // namespace quorvix

// The parts the view owns and lends to its command targets; each outlives
// the targets.
struct ConcernParts {
    CQuorvixDocument& document;
    CToolController& tools;
    quorvix::CSigningProcess& process;
    IPageArea& pages;
    // The settings as the view last read them.
    const quorvix::ViewSettings& settings;
    // The view: its own commands, which a command may run in turn (a
    // signature place opens the Signature tool), and its closing question.
    IDocumentView& view;
    // The window every box and dialog of a command belongs to.
    QWidget& window;
    // The window the view sits in (the main frame); null for a view made
    // alone, which asks nobody and goes on without.
    IViewHost* host = nullptr;
};

class CConcernTarget : public CCmdTarget {
public:
    // Asks about a signature or picture in its window with its own question,
    // then whether edits not in the saved document yet go in first (Yes
    // writes what every tool window holds, No leaves it there). False when
    // the user chose Cancel or what Yes was to write could not be written,
    // which ends the command; the caller redraws the page.
    bool PromptSaveChanges();

protected:
    explicit CConcernTarget(const ConcernParts& parts) : m_parts(parts) {}

    // A message text of the interface language, by key.
    QString Text(const QString& key) const;
    // A box with text over the view's window; the button pressed.
    int Box(const QString& text, unsigned flags);
    // The same with the text of key.
    int Message(const QString& key, unsigned flags) { return Box(Text(key), flags); }
    // The key file the host found at start-up; "" without one.
    QString KeyFilePath() const;

    // Enabled while the document has pages, never checked: the update
    // handler of every command that needs a document.
    void OnUpdateDocumentCommand(CCmdUI& cmdUI);

    CQuorvixDocument& Document() const { return m_parts.document; }
    CToolController& Tools() const { return m_parts.tools; }
    quorvix::CSigningProcess& Process() const { return m_parts.process; }
    IPageArea& Pages() const { return m_parts.pages; }
    const quorvix::ViewSettings& Settings() const { return m_parts.settings; }
    IDocumentView& View() const { return m_parts.view; }
    QWidget& Window() const { return m_parts.window; }
    IViewHost* Host() const { return m_parts.host; }

    // Expires with this target. A callback that may run after the target
    // is gone (a program the document was handed to ending, a late edit)
    // holds it and looks first.
    std::weak_ptr<const void> Alive() const { return m_alive; }

private:
    ConcernParts m_parts;
    std::shared_ptr<const void> m_alive = std::make_shared<int>(0);
};
