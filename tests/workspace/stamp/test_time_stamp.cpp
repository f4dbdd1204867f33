// The texts a signature carries about its time, and the time stamp from a
// time server on loopback: the wait dialog, the retry question and the
// computer's clock when the server stays out of reach.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "FakeSntpServer.h"
#include "FixedClock.h"
#include "GradientProgressCtrl.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "MessageBoxRecorder.h"
#include "Modal.h"
#include "ModalAnswerer.h"
#include "TimeStamp.h"
#include "TimeStampTexts.h"
#include "Wait.h"
#include "WorldTimeDlg.h"

using namespace sntptest;
using namespace std::chrono;
using quorvix::CNtpTime;
using quorvix::CTimeStamp;
using quorvix::TimeStampIdentity;
using quorvix::TimeStampLines;
using quorvix::TimeStampRequest;

namespace {

// Sets the local zone for one test and puts the old one back.
class ZoneGuard {
public:
    // `tzset` makes the C library reread TZ, so local-time conversions in the test see the new
    // zone at once.
    explicit ZoneGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        // The saved zone goes back if there was one; otherwise TZ is unset again, and `tzset`
        // reloads it either way.
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from a TZ that was set to an empty string.
    std::optional<std::string> m_old;
};

// `sys_days` counts days in UTC, so the result is the UTC instant of that date and time of day,
// whatever the local zone.
std::time_t Utc(year_month_day date, seconds timeOfDay)
{
    return system_clock::to_time_t(sys_days{date} + timeOfDay);
}

// POSIX TZ rule: one hour east of GMT, with summer time from the last Sunday of March to the last
// Sunday of October. So 13:07:09 UTC in March reads 14:07:09 local.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(TimeStampTexts, LocalClockLinesCarryTheZonesOffsetToGmt)
{
    struct Case {
        const char* zone;
        std::time_t when;
        const char* line;
        const char* header;
    };
    // The header prints the zone's offset with the sign turned round: CET, one hour ahead, gives
    // -1:00, and EST gives 05:00. The India case also crosses the year: 20:30 UTC plus 5:30 is
    // 02:00 on 1 January 2025.
    const Case cases[] = {
        {kCentralEurope, Utc(2024y / March / 5, 13h + 7min + 9s), "05.03.2024 14:07:09",
         "Tuesday, March 05, 2024 14:07:09 -1:00  GMT (internal PC clock)"},
        // Summer time counts: the zone is two hours ahead then.
        {kCentralEurope, Utc(2024y / July / 1, 10h), "01.07.2024 12:00:00",
         "Monday, July 01, 2024 12:00:00 -2:00  GMT (internal PC clock)"},
        {"EST5EDT,M3.2.0,M11.1.0", Utc(2024y / January / 15, 17h), "15.01.2024 12:00:00",
         "Monday, January 15, 2024 12:00:00 05:00  GMT (internal PC clock)"},
        {"IST-5:30", Utc(2024y / December / 31, 20h + 30min), "01.01.2025 02:00:00",
         "Wednesday, January 01, 2025 02:00:00 -5:-30  GMT (internal PC clock)"},
        {"UTC0", Utc(2000y / February / 29, 23h + 59min + 59s), "29.02.2000 23:59:59",
         "Tuesday, February 29, 2000 23:59:59 00:00  GMT (internal PC clock)"},
    };
    for (const Case& c : cases) {
        ZoneGuard zone(c.zone);
        const TimeStampLines lines = quorvix::LocalClockLines(c.when, {});
        EXPECT_EQ(lines.m_strTimeStampLine.toStdString(), c.line) << c.zone;
        EXPECT_EQ(lines.m_strSigningHeader.toStdString(), c.header) << c.zone;
    }
}

TEST(TimeStampTexts, IdentificatorFollowsOnlyWhenOnAndNotEmpty)
{
    ZoneGuard zone(kCentralEurope);
    const std::time_t when = Utc(2024y / March / 5, 13h + 7min + 9s);
    // World Time is 14:07:09.999 UTC, and the expected lines read 14:07:09, so the milliseconds
    // are dropped, not rounded up.
    const auto world = system_clock::from_time_t(Utc(2024y / March / 5, 14h + 7min + 9s)) + 999ms;
    struct Case {
        TimeStampIdentity identity;
        const char* local;
        const char* pcClock;
        const char* worldTime;
    };
    // "\\" is one backslash in the text. The identifier is added only when it is switched on and
    // not empty, and after the PC clock's trailing space this leaves two spaces before it.
    const Case cases[] = {
        {{true, "Lab 3"},
         "05.03.2024 14:07:09 \\ Lab 3",
         "05.03.2024 14:07:09 (internal PC clock)  \\ Lab 3",
         "05.03.2024 14:07:09 GMT \\ Lab 3"},
        {{true, ""}, "05.03.2024 14:07:09", "05.03.2024 14:07:09 (internal PC clock) ", "05.03.2024 14:07:09 GMT"},
        {{false, "Lab 3"},
         "05.03.2024 14:07:09",
         "05.03.2024 14:07:09 (internal PC clock) ",
         "05.03.2024 14:07:09 GMT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quorvix::LocalClockLines(when, c.identity).m_strTimeStampLine.toStdString(), c.local);
        EXPECT_EQ(quorvix::PcClockLines(when, c.identity).m_strTimeStampLine.toStdString(), c.pcClock);
        EXPECT_EQ(quorvix::WorldTimeLines(world, c.identity).m_strTimeStampLine.toStdString(), c.worldTime);
    }
    // The PC clock line differs from the local one, but both share the same header.
    EXPECT_EQ(quorvix::PcClockLines(when, {}).m_strSigningHeader,
              quorvix::LocalClockLines(when, {}).m_strSigningHeader);
    // World Time is told in UTC whatever the zone, also in the hour that the
    // spring change of summer time skips locally.
    const auto springGap = system_clock::from_time_t(Utc(2024y / March / 31, 2h + 30min));
    // 02:30 on 31 March falls in the hour that central Europe skips that night, yet World Time
    // prints it unchanged because it never goes through the local zone.
    EXPECT_EQ(quorvix::WorldTimeLines(springGap, {}).m_strSigningHeader.toStdString(),
              "Sunday, March 31, 2024 02:30:00 GMT (World Time)");
}

// Records the questions asked and answers them from a script.
class QuestionScript {
public:
    explicit QuestionScript(std::vector<int> answers) : m_answers(std::move(answers)) {}
    const std::vector<win::MessageBoxRequest>& Asked() const { return m_boxes.Asked(); }

private:
    std::vector<int> m_answers;
    // The recorder already holds the current request when the callback runs, so `asked - 1` is its
    // place in the script. With {IDYES, IDNO} the third and later questions also get IDNO.
    MessageBoxRecorder m_boxes{[this](const win::MessageBoxRequest&) {
        const std::size_t asked = m_boxes.Asked().size();
        return asked > m_answers.size() ? win::IDNO : m_answers[asked - 1];
    }};
};

// Runs the wait dialogs for real and counts them; each must end by itself.
class WaitDialogs {
public:
    int Shown() const { return static_cast<int>(m_dialogs.Titles().size()); }

private:
    // Each modal dialog must be the world-time dialog, and `exec` runs it for real, so the test
    // only goes on once the dialog closes itself.
    ModalAnswerer m_dialogs{[](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<CWorldTimeDlg*>(&dialog), nullptr);
        return dialog.exec();
    }};
};

// Loopback address and a 200 ms timeout, so a server that never answers fails each attempt
// quickly.
TimeStampRequest RequestFor(uint16_t port, TimeStampIdentity identity = {})
{
    TimeStampRequest request;
    request.m_strTimeServer = QStringLiteral("127.0.0.1");
    request.m_nPort = port;
    request.m_nTimeoutMs = 200;
    request.m_identity = std::move(identity);
    return request;
}

TEST(TimeStamp, ServersAnswerGivesTheWorldTimeInUtc)
{
    struct Case {
        system_clock::time_point ourClock;
        CNtpTime serverTime;
        const char* header;
        const char* line;
    };
    // In the second case our clock is a few seconds before the NTP seconds counter wraps in
    // February 2036. The server's 4 seconds must be read in the next era, giving 06:28:16 + 4 =
    // 06:28:20, not a date in 1900.
    const Case cases[] = {
        {sys_days{2035y / March / 6} + 10h, CNtpTime(4265791629u, CNtpTime::MsToFraction(400)),
         "Tuesday, March 06, 2035 14:07:09 GMT (World Time)", "06.03.2035 14:07:09 GMT \\ Lab 3"},
        // Our clock just before the NTP era ends, the server's just after.
        {sys_days{2036y / February / 7} + 6h + 28min + 10s, CNtpTime(4, 0),
         "Thursday, February 07, 2036 06:28:20 GMT (World Time)", "07.02.2036 06:28:20 GMT \\ Lab 3"},
    };
    for (const Case& c : cases) {
        FakeSntpServer server(
            [&](const Bytes& request) -> std::optional<Bytes> { return GoodReply(request, c.serverTime); });
        QuestionScript questions({});
        WaitDialogs waits;
        FixedClock clock(c.ourClock);
        CTimeStamp stamp;
        // With no question asked and one wait dialog, the server's time made it into the lines on
        // the first try.
        const TimeStampLines lines = stamp.Take(nullptr, RequestFor(server.Port(), {true, "Lab 3"}));
        EXPECT_EQ(lines.m_strSigningHeader.toStdString(), c.header);
        EXPECT_EQ(lines.m_strTimeStampLine.toStdString(), c.line);
        EXPECT_TRUE(questions.Asked().empty());
        EXPECT_EQ(waits.Shown(), 1);
        EXPECT_FALSE(stamp.IsRunning());
    }
}

TEST(TimeStamp, UnansweredServerAsksAgainAndNoKeepsThePcClock)
{
    // Returning nullopt means no reply, so each attempt ends on the timeout.
    FakeSntpServer server([](const Bytes&) -> std::optional<Bytes> { return std::nullopt; });
    // Yes to the first question brings a second attempt, and No to the second falls back to the PC
    // clock, hence two requests and two wait dialogs.
    QuestionScript questions({win::IDYES, win::IDNO});
    WaitDialogs waits;
    const system_clock::time_point signedAt = sys_days{2024y / March / 5} + 13h + 7min + 9s;
    FixedClock clock(signedAt);
    CTimeStamp stamp;
    const TimeStampLines lines = stamp.Take(nullptr, RequestFor(server.Port(), {true, "Lab 3"}));
    ASSERT_EQ(questions.Asked().size(), 2u);
    const win::MessageBoxRequest& asked = questions.Asked().front();
    EXPECT_EQ(asked.text.toStdString(),
              "Application failed to retrieve time from the server. Do you want to try once again?");
    EXPECT_EQ(asked.caption.toStdString(), "Quorvix");
    EXPECT_EQ(asked.flags, win::MB_YESNO | win::MB_ICONQUESTION);
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(waits.Shown(), 2);
    EXPECT_TRUE(lines.m_strSigningHeader.endsWith(" GMT (internal PC clock)"));
    EXPECT_TRUE(lines.m_strTimeStampLine.endsWith("(internal PC clock)  \\ Lab 3"));
    // Taken from the computer's clock when the signature was made.
    const TimeStampLines pcClock = quorvix::PcClockLines(system_clock::to_time_t(signedAt), {true, "Lab 3"});
    EXPECT_EQ(lines.m_strSigningHeader, pcClock.m_strSigningHeader);
    EXPECT_EQ(lines.m_strTimeStampLine, pcClock.m_strTimeStampLine);
}

TEST(TimeStamp, AServerWithAnUnsetClockCountsAsOneThatDoesNotAnswer)
{
    // A reply with an unset clock is treated like silence: one question, answered No, and then the
    // PC clock.
    FakeSntpServer server(UnsetClockReply);
    QuestionScript questions({win::IDNO});
    WaitDialogs waits;
    const system_clock::time_point signedAt = sys_days{2024y / March / 5} + 13h + 7min + 9s;
    FixedClock clock(signedAt);
    CTimeStamp stamp;
    const TimeStampLines lines = stamp.Take(nullptr, RequestFor(server.Port()));
    EXPECT_EQ(questions.Asked().size(), 1u);
    const TimeStampLines pcClock = quorvix::PcClockLines(system_clock::to_time_t(signedAt), {});
    EXPECT_EQ(lines.m_strTimeStampLine.toStdString(), pcClock.m_strTimeStampLine.toStdString());
    EXPECT_EQ(lines.m_strSigningHeader.toStdString(), pcClock.m_strSigningHeader.toStdString());
}

TEST(TimeStamp, RefusedReplyCanBeRetriedUntilTheServerAnswersWell)
{
    std::atomic<int> requests{0};
    const CNtpTime serverTime(4265791629u, 0);  // 06.03.2035 14:07:09 UTC, after the build
    FakeSntpServer server([&](const Bytes& request) -> std::optional<Bytes> {
        Bytes reply = GoodReply(request, serverTime);
        // Byte 1 of an NTP reply is the stratum, and 0 there makes the first reply a refusal. Once
        // Yes is answered, the second, good reply is used.
        if (++requests == 1) reply[1] = 0;  // a kiss of death first
        return reply;
    });
    QuestionScript questions({win::IDYES});
    WaitDialogs waits;
    // Our clock reads 14:00, but the line shows the server's 14:07:09, with no identifier because
    // none was requested.
    FixedClock clock(sys_days{2035y / March / 6} + 14h);
    CTimeStamp stamp;
    const TimeStampLines lines = stamp.Take(nullptr, RequestFor(server.Port()));
    EXPECT_EQ(questions.Asked().size(), 1u);
    EXPECT_EQ(lines.m_strTimeStampLine.toStdString(), "06.03.2035 14:07:09 GMT");
}

TEST(WorldTimeDlg, ShowsAMovingGreySegmentAndCannotBeClosedByTheUser)
{
    CWorldTimeDlg dialog{quorvix::Language(quorvix::kEnglish)};
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Retrieving the World Time...");
    EXPECT_EQ(dialog.Prompt().text().toStdString(), "Retrieving the World Time, please wait...");
    CGradientProgressCtrl& bar = dialog.Progress();
    EXPECT_EQ(bar.GetStyle() & 0xE000u, 0xA000u);
    EXPECT_EQ(bar.GetGradientColors(), (std::vector<uint32_t>{0xC0C0C0, 0x646464}));
    EXPECT_EQ(bar.GetPos(), 0);

    dialog.show();
    // Neither Escape nor a close request may end the dialog: it stays visible and the close event
    // is left unaccepted.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    QCloseEvent close;
    QApplication::sendEvent(&dialog, &close);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(close.isAccepted());

    // The step timer moves the segment while the dialog waits.
    WaitWithEvents([&] { return bar.GetPos() >= 20; });
    EXPECT_GE(bar.GetPos(), 20);
    // Only `EndWait` ends the dialog and hides it.
    dialog.EndWait();
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
