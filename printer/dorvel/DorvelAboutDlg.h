/*
 * Declares the About box that the folder dialog opens from its context menu.
 */
#pragma once
#include <QDialog>

// Dorvel's About box.
class CDorvelAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDorvelAboutDlg(QWidget* parent = nullptr);
};
