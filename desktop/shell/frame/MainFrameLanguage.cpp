// The main frame's menu and interface language: the language menu, the
// translated menu, the status prompts and tool tips, the message texts.
#include "CommandTexts.h"
#include "DocumentView.h"
#include "FrameResources.h"
#include "IconResources.h"
#include "IniReader.h"
#include "InterfaceLanguage.h"
#include "LanguageTexts.h"
#include "MainFrame.h"
#include "MainToolBar.h"
#include "ProgramFolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

// Menu bar titles longer than this are cut.
constexpr int kMaxTitleLength = 31;

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    return text.mid(first, last - first);
}

// The "Menu" key of an item: its text without '&', cut at the TAB, trimmed.
QString MenuKey(const QString& text)
{
    QString key = text;
    key.remove('&');
    if (const qsizetype tab = key.indexOf('\t'); tab >= 0) key.truncate(tab);
    return TrimBlanks(key);
}

}  // namespace

QMenu* CMainFrame::LanguageMenu() const
{
    QMenuBar* bar = menuBar();
    const QList<QAction*> popups = bar->actions();
    if (popups.size() <= quorvix::kViewPopup || !popups[quorvix::kViewPopup]->menu()) return nullptr;
    const QList<QAction*> items = popups[quorvix::kViewPopup]->menu()->actions();
    if (items.size() <= quorvix::kLanguageItem) return nullptr;
    return items[quorvix::kLanguageItem]->menu();
}

QMenuBar* CMainFrame::BuildMenuBar()
{
    auto* bar = new QMenuBar(this);
    std::function<void(QMenu*, const std::vector<quorvix::MenuItem>&)> fill =
        [&](QMenu* menu, const std::vector<quorvix::MenuItem>& items) {
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { m_actions.UpdateActions(menu->actions()); });
            connect(menu, &QMenu::aboutToHide, this, [this] { OnSetMessageString(AFX_IDS_IDLEMESSAGE); });
            for (const quorvix::MenuItem& item : items) {
                if (item.IsSeparator()) {
                    menu->addSeparator();
                } else if (item.IsPopup()) {
                    fill(menu->addMenu(item.text), item.children);
                } else {
                    QAction* action = m_actions.Create(item.nID, item.text, menu);
                    const QString image = QStringLiteral(":/menu/%1.png").arg(item.nID);
                    if (QFile::exists(image)) action->setIcon(quorvix::PngPictureIcon(image));
                    menu->addAction(action);
                }
            }
        };
    for (const quorvix::MenuItem& popup : quorvix::MainMenu()) fill(bar->addMenu(popup.text), popup.children);
    // The old bar may be the one whose item chose this (a language), so it
    // is deleted later by the window; its actions leave the registry now.
    if (QWidget* old = menuWidget()) m_actions.Forget(old);
    setMenuBar(bar);
    return bar;
}

void CMainFrame::FillLanguageMenu(QMenu* languageMenu)
{
    m_languageFiles.clear();
    // Sorted by name, so a language keeps its id whatever order the folder
    // lists its files in; hidden files and folders take no id.
    const QFileInfoList files =
        QDir(win::ProgramFolder()).entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    UINT nID = ID_LANGUAGE_FIRST;
    for (const QFileInfo& file : files) {
        ++nID;
        QString name = file.fileName();
        if (const qsizetype at = name.toLower().indexOf(QLatin1String(".lng")); at >= 0) name.truncate(at);
        if (name.isEmpty()) continue;
        m_languageFiles[nID] = file.absoluteFilePath();
        if (languageMenu) languageMenu->addAction(m_actions.Create(nID, name, languageMenu));
    }
}

void CMainFrame::BuildLanguageMenu()
{
    BuildMenuBar();
    FillLanguageMenu(LanguageMenu());

    const QString language = quorvix::InterfaceLanguage();
    // The stored name decides before the stored id: the files beside the
    // program may have changed since the id was stored.
    if (language == quorvix::kEnglish) {
        m_nLangId = ID_LANGUAGE_FIRST;
    } else {
        for (const auto& [id, path] : m_languageFiles)
            if (LanguageNameOf(id) == language) {
                m_nLangId = id;
                break;
            }
    }
    // Qt's own texts follow at once, so the first box already asks in the
    // stored language.
    quorvix::SetInterfaceLanguage(language, LanguageFileOf(m_nLangId, language));
    if (m_nLangId != ID_LANGUAGE_FIRST) m_languageTimer.start();
    UpdateCommandStates();
}

QString CMainFrame::LanguageNameOf(UINT nID) const
{
    if (QMenu* menu = LanguageMenu())
        for (QAction* action : menu->actions())
            if (CCommandActions::IdOf(action) == nID) return action->text();
    return {};
}

QString CMainFrame::LanguageFileOf(UINT nID, const QString& name) const
{
    const auto it = m_languageFiles.find(nID);
    if (it != m_languageFiles.end()) return it->second;
    return quorvix::LanguageFilePath(name);
}

void CMainFrame::OnLanguage(UINT nID)
{
    m_nLangId = nID;
    TranslateMenu(nID);
    LoadStatusStrings(nID);
    ShowIdleText();
}

void CMainFrame::OnUpdateLanguage(CCmdUI& cmdUI)
{
    cmdUI.Enable();
    cmdUI.SetCheck(cmdUI.m_nID == m_nLangId);
}

void CMainFrame::OnApplyLanguageTimer()
{
    TranslateMenu(m_nLangId);
    LoadStatusStrings(m_nLangId);
    ShowIdleText();
}

void CMainFrame::ShowIdleText()
{
    // The prompt of the language before, or none at all while the table was
    // still empty at start, would otherwise stay until the mouse next
    // points at a command.
    OnSetMessageString(AFX_IDS_IDLEMESSAGE);
}

void CMainFrame::TranslateMenu(UINT nID)
{
    if (!LanguageMenu()) return;
    const QString name = LanguageNameOf(nID);
    const QString file = LanguageFileOf(nID, name);
    quorvix::SetInterfaceLanguage(name, file);

    CIniReader reader(file);
    if (!reader.Load() && nID != ID_LANGUAGE_FIRST) return;

    // Always from the English texts, so keys never depend on the language
    // shown before.
    QMenuBar* bar = BuildMenuBar();
    if (nID != ID_LANGUAGE_FIRST) {
        auto translated = [&](const QString& text) { return reader.GetValue("Menu", MenuKey(text), QString()); };
        const QList<QAction*> popups = bar->actions();
        for (int p = 0; p < popups.size() && p < 5; ++p) {
            const QString title = translated(popups[p]->text());
            if (!title.isEmpty()) popups[p]->setText(title.left(kMaxTitleLength));
            QMenu* popup = popups[p]->menu();
            if (!popup) continue;
            for (QAction* item : popup->actions()) {
                const QString key = MenuKey(item->text());
                if (key == QLatin1String("Go to") && item->menu())
                    for (QAction* sub : item->menu()->actions()) {
                        if (sub->isSeparator()) continue;
                        const QString value = translated(sub->text());
                        if (!value.isEmpty()) sub->setText(value);
                    }
                if (item->isSeparator()) continue;
                const QString value = reader.GetValue("Menu", key, QString());
                if (!value.isEmpty()) item->setText(value);
            }
        }
    }
    FillLanguageMenu(LanguageMenu());
    // The toolbar's name, as the window's shortcut menu lists it, is its
    // item's in the View menu.
    if (m_wndToolBar)
        for (QAction* item : m_actions.ActionsOf(ID_VIEW_TOOLBAR))
            if (qobject_cast<QMenu*>(item->parent())) m_wndToolBar->setWindowTitle(MenuKey(item->text()));
    UpdateCommandStates();
}

void CMainFrame::LoadStatusStrings(UINT nID)
{
    const QString name = LanguageNameOf(nID);
    CIniReader reader(LanguageFileOf(nID, name));
    if (!reader.Load()) return;
    m_statusStrings.clear();
    for (const quorvix::StatusKey& key : quorvix::StatusKeys())
        m_statusStrings.push_back(
            StatusString{static_cast<int>(key.nID), reader.GetValue("StatusStrings", key.key, QString())});
}

QString CMainFrame::GetMessageText(const QString& key) const
{
    const QString language = quorvix::InterfaceLanguage();
    return quorvix::MessageText(language, LanguageFileOf(m_nLangId, language), key);
}

QString CMainFrame::GetToolTipText(UINT nID) const
{
    QString tip;
    if (quorvix::IsLanguageActive(quorvix::InterfaceLanguage())) {
        for (const StatusString& s : m_statusStrings)
            if (s.m_nID == static_cast<int>(nID)) {
                const qsizetype star = s.m_strText.indexOf('*');
                tip = star < 0 ? s.m_strText : s.m_strText.mid(star + 1);
                break;
            }
    } else {
        const QString text = quorvix::LoadStringResource(nID);
        const qsizetype nl = text.indexOf('\n');
        tip = nl < 0 ? text : text.mid(nl + 1);
    }
    // The tip field has always held 79 characters.
    return tip.left(79);
}

void CMainFrame::OnSetMessageString(UINT nID)
{
    if (m_messagePane) {
        if (quorvix::IsLanguageActive(quorvix::InterfaceLanguage())) {
            for (const StatusString& s : m_statusStrings)
                if (s.m_nID == static_cast<int>(nID)) {
                    const qsizetype star = s.m_strText.indexOf('*');
                    m_messagePane->setText(star < 0 ? s.m_strText : s.m_strText.left(star));
                    break;
                }
        } else {
            const QString text = nID ? quorvix::LoadStringResource(nID) : QString();
            m_messagePane->setText(text.left(text.indexOf('\n')));
        }
    }
    m_nLastMessageId = nID;
}
