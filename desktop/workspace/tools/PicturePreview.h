#pragma once
// The picture overlay: a translucent box that the user places over a
// rectangle of the page with the Picture tool. Its open icon chooses a
// picture file, which it shows fitted to the box or at its own size; its
// accept icon hands the picture to the view, which asks for a PNG at the size
// the picture will take on the page and inserts it.
#include "PictureReading.h"
#include "ToolContent.h"
#include "ToolWindow.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

class CColorLabel;

class CPicturePreview : public QWidget, public IToolWindow {
    Q_OBJECT
public:
    // Light green, as 0x00BBGGRR.
    static constexpr uint32_t kBackground = 0xE1FFE1;

    // Shows content and chooses its picture; how the picture is sized comes
    // from settings.
    CPicturePreview(QWidget* parent, PictureContent& content, const quorvix::ViewSettings& settings);

    // Takes "FitPicture", "KeepRatio" and "SizeMethod" from settings.
    void LoadSettings(const quorvix::ViewSettings& settings);
    void UpdatePicture();
    bool HasPicture() const { return m_content.HoldsContent(); }
    // Also gives up a picture still being read.
    void ClearPicture();
    // Writes the picture as a PNG at the size it takes on the page when the
    // page view shows it at this zoom; the path, empty without a picture. The
    // caller owns and deletes the file.
    QString ExportPng(float zoom);
    // The open icon: the file chooser, then the chosen picture, read beside
    // the window. The picture shown stays until the chosen one is read; one
    // that cannot be read leaves it, and the user is told. Escape gives the
    // reading up.
    void OnOpenPicture();
    // The accept icon: the view applies the picture, then the overlay hides,
    // unless the picture is still there because it could not be inserted.
    void OnAccept();

    // What accepting does; without a handler (no view) nothing happens.
    void SetAcceptHandler(std::function<void()> handler) { m_onAccept = std::move(handler); }

    // The tool window: the chosen picture is its content, inserted at its
    // rectangle's corner at the size it shows there. The PNG the edit
    // inserts lives as long as the edit.
    QWidget& Widget() override { return *this; }
    void EmptyContent() override { ClearPicture(); }
    ToolEdit MakeEdit(const ToolEditPlace& place) override;
    void ReloadSettings(const quorvix::ViewSettings& settings) override { LoadSettings(settings); }

    const QImage& GetPicture() const { return m_content.picture; }
    bool GetFitPicture() const { return m_bFitPicture; }
    bool GetKeepRatio() const { return m_bKeepRatio; }
    int GetSizeMethod() const { return m_nSizeMethod; }
    CColorLabel* GetOpenButton() const { return m_btnOpen; }
    CColorLabel* GetAcceptButton() const { return m_btnAccept; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnPictureRead(const QString& path, const QImage& picture);
    void StopReading();

    CColorLabel* m_btnOpen = nullptr;
    CColorLabel* m_btnAccept = nullptr;
    int m_nSizeMethod = 0;
    bool m_bFitPicture = true;
    bool m_bKeepRatio = false;
    PictureContent& m_content;
    QString m_strExportPath;
    std::function<void()> m_onAccept;
    quorvix::PictureReading m_reading;
};
