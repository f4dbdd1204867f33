#pragma once
// Stands in the main frame's client area until the document view exists: it
// names the document it was asked to open and handles no command.
#include "DocumentView.h"

#include <QWidget>

class CPlaceholderView : public QWidget, public IDocumentView {
    Q_OBJECT
public:
    explicit CPlaceholderView(QWidget* parent);

    QWidget* GetWidget() override { return this; }
    void SetLanguage(const QString& language) override { m_language = language; }
    void OpenDocument(const QString& path) override;
    bool SaveOnClose() override { return true; }
    bool IsModified() const override { return false; }
    int InkStrokeCount() const override { return 0; }
    int SignatureStrokeCount() const override { return 0; }
    QString GetWorkingCopyPath() const override { return {}; }
    void DeleteOutputCopy() override {}

    const QString& DocumentPath() const { return m_path; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_language;
    QString m_path;
};
