#pragma once
// What the document view lends its command targets, made without a view, a
// page view or a frame: the document with the recording fake library, the
// tool controller over a plain page widget, a signing process, and a page
// area, a view and a host that record what the targets ask of them. Boxes
// go through the program's one box function, so a MessageBoxRecorder
// answers them.
#include "ConcernTarget.h"
#include "DocumentView.h"
#include "FakeSigningLibrary.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "QuorvixDocument.h"
#include "RecordingViewHost.h"
#include "SigningProcess.h"
#include "ToolController.h"
#include "ViewSettings.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Records what the commands ask of the pages on screen.
class RecordingPageArea final : public IPageArea {
public:
    int PageCount() const override { return pageCount; }
    int ShownPage() const override { return shownPage; }
    bool MoveToPage(int page) override
    {
        moves.push_back(page);
        if (!movesAllowed) return false;
        shownPage = page;
        return true;
    }
    void RedisplayDocument() override { ++redisplays; }
    void RedisplayHistory() override { ++historyRedisplays; }
    void ScrollIntoSight(const quorvix::MmRect& rc) override { scrolledTo.push_back(rc); }
    bool ShowFile(const QString& file) override
    {
        shown.push_back(file);
        return showWorks;
    }
    bool ShowReading(const QString& file, std::shared_ptr<pageview::PageDocument> reading) override
    {
        shown.push_back(file);
        return showWorks && reading;
    }
    void ReadFileAgain() override { ++rereads; }
    void StopToolWaits() override { ++waitsStopped; }
    void LeaveDocument() override { ++documentsLeft; }

    int pageCount = 1;
    int shownPage = 0;
    // False: the user keeps the page at the question about pending ink.
    bool movesAllowed = true;
    bool showWorks = true;
    std::vector<int> moves;
    std::vector<quorvix::MmRect> scrolledTo;
    std::vector<QString> shown;
    int redisplays = 0;
    int historyRedisplays = 0;
    int rereads = 0;
    int waitsStopped = 0;
    int documentsLeft = 0;
};

// Everything the view lends, owned here. Tests build a target over Parts().
class ConcernBench final : private IDocumentMessages, private IToolHost, public IDocumentView {
public:
    ConcernBench()
    {
        page.resize(800, 1000);
        window.resize(800, 600);
    }

    ConcernParts Parts(bool withHost = true)
    {
        return {document, tools, process, pages, settings, *this, window, withHost ? &host : nullptr};
    }

    // The view's own commands the targets run, in order; onCommand does
    // what the view would.
    std::vector<UINT> commands;
    std::function<void(UINT)> onCommand;
    // What a signature written now gets (the signing target's, mostly).
    std::function<quorvix::SignatureSigning()> signing = [] {
        // No signature is sealed without a key file.
        quorvix::SignatureSigning signing;
        signing.m_strKeyFile = QStringLiteral("/keys/signer.pvk");
        return signing;
    };
    // Whether the save on close the closing question may lead to succeeds.
    bool saveOnCloseWorks = true;

    QWidget window;
    QWidget page;
    RecordingPageArea pages;
    RecordingViewHost host;
    quorvix::ViewSettings settings;
    CQuorvixDocument document{*this};
    CToolController tools{*this, document, *this};
    quorvix::CSigningProcess process;

    // --- IDocumentView: the view, as far as the targets reach it ---
    bool OnCmdMsg(UINT nID) override
    {
        commands.push_back(nID);
        if (onCommand) onCommand(nID);
        return true;
    }
    QWidget* GetWidget() override { return &window; }
    void OpenDocument(const QString&) override {}
    bool SaveOnClose() override { return saveOnCloseWorks; }
    bool IsModified() const override { return document.IsModified(); }
    bool HasPendingContent() const override { return tools.HasPendingContent(); }
    QString GetWorkingCopyPath() const override { return document.GetWorkingCopy(); }
    void DeleteOutputCopy() override {}
    void OnDeviceText(const QString&) override {}

private:
    int ShowDocumentMessage(const QString& key, unsigned flags) override
    {
        return quorvix::QuorvixMessageBox(&window, quorvix::BuiltInMessage(key), flags);
    }
    void ShowLibraryWarning(const QString& text) override
    {
        quorvix::QuorvixMessageBox(&window, text, win::MB_OK | win::MB_ICONWARNING);
    }
    QWidget& ToolWindowParent() override { return page; }
    int ShownPage() const override { return pages.shownPage; }
    float ShownZoom() const override { return 1.0f; }
    const quorvix::ViewSettings& Settings() const override { return settings; }
    void ShowEditedPage(ToolWindow, int) override {}
    quorvix::SignatureSigning Signing() override { return signing(); }
};
