/*
 * Builds the wait shown while the time server is asked: a fixed-size dialog with a prompt and a
 * gradient progress bar, laid out in dialog units. A timer steps the bar every kStepMs until
 * EndWait stops it. A close is refused until EndWait has run, and the empty reject and accept
 * overrides keep the dialog's default keys from ending it.
 */
#include "WorldTimeDlg.h"

#include "GradientProgressCtrl.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>

namespace {

// The dialog's layout in dialog units, converted with the base units of its
// 8-point font: 6 x 13 pixels per 4 x 8 units.
QRect FromDialogUnits(int x, int y, int cx, int cy)
{
    // Integer division truncates. Example: the 279 x 43 dialog becomes 1674/4 = 418 by 559/8 = 69
    // pixels.
    auto h = [](int u) { return u * 6 / 4; };
    auto v = [](int u) { return u * 13 / 8; };
    return QRect(h(x), v(y), h(cx), v(cy));
}

constexpr uint32_t kLightGrey = 0xC0C0C0;  // RGB(192, 192, 192)
constexpr uint32_t kDarkGrey = 0x646464;   // RGB(100, 100, 100)

}  // namespace

CWorldTimeDlg::CWorldTimeDlg(const quorvix::Language& language, QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(FromDialogUnits(0, 0, 279, 43).size());
    m_pPrompt = new QLabel(language.Dialog(QStringLiteral("WD2")), this);
    m_pPrompt->setGeometry(FromDialogUnits(7, 4, 135, 8));
    // The label is resized to fit its text instead of keeping the 135-unit width set just before.
    m_pPrompt->adjustSize();
    m_pProgress = new CGradientProgressCtrl(this);
    m_pProgress->setGeometry(FromDialogUnits(7, 16, 264, 20));
    OnInitDialog(language);
}

void CWorldTimeDlg::OnInitDialog(const quorvix::Language& language)
{
    setWindowTitle(language.Dialog(QStringLiteral("WD1")));
    QFont bold = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    bold.setWeight(QFont::Bold);
    CGradientProgressCtrl& bar = *m_pProgress;
    bar.SetBarColor(kLightGrey, kDarkGrey);
    bar.SetBkColor(kLightGrey);
    bar.SetTextColors(0, 0);
    bar.ModifyStyle(0, CGradientProgressCtrl::PBS_GRADIENT_OVER_BAR | CGradientProgressCtrl::PBS_MOVING_SEGMENT);
    bar.setFont(bold);
    bar.SetPos(0);
    m_stepTimer.setInterval(kStepMs);
    connect(&m_stepTimer, &QTimer::timeout, this, [this] { m_pProgress->StepIt(); });
    m_stepTimer.start();
}

void CWorldTimeDlg::EndWait(int result)
{
    m_stepTimer.stop();
    // The flag is set before done, so closeEvent accepts any close from here on.
    m_bEnding = true;
    done(result);
}

void CWorldTimeDlg::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the dialog open while the server is still being asked.
    if (!m_bEnding) event->ignore();
}
