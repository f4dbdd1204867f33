// Reading a picture in the picture reader's process: one reading at a time,
// a reading given up ends with its process, and only a whole picture comes
// back.
#include "PictureReading.h"

#include "TestFolder.h"
#include "Wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <QColor>
#include <QFile>

#include <cerrno>
#include <optional>
#include <vector>

namespace {

struct Result {
    QString path;
    QImage picture;
};

class PictureReadingTest : public ::testing::Test {
protected:
    // A stand-in for the reader: a shell script with this body, which is
    // given the file's path as $1.
    QString StandIn(const QByteArray& body)
    {
        const QString path = m_folder.QPath(QStringLiteral("reader%1").arg(++m_standIns));
        WriteFile(path, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return path;
    }

    quorvix::PictureReading::Done Record()
    {
        return [this](const QString& path, const QImage& picture) { m_results.push_back({path, picture}); };
    }

    // The pid a stand-in wrote for the file at path, once it is there.
    std::optional<pid_t> PidFor(const QString& path)
    {
        std::optional<pid_t> pid;
        WaitWithEvents([&] {
            QFile file(path + QStringLiteral(".pid"));
            if (!file.open(QIODevice::ReadOnly)) return false;
            const QByteArray text = file.readAll().trimmed();
            if (text.isEmpty()) return false;
            pid = pid_t(text.toInt());
            return true;
        });
        return pid;
    }

    static bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

    TestFolder m_folder;
    int m_standIns = 0;
    std::vector<Result> m_results;
};

TEST_F(PictureReadingTest, ReadsThroughTheReaderProgram)
{
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = m_folder.QPath(QStringLiteral("red.png"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString drawing = m_folder.QPath(QStringLiteral("drawing.png"));
    WriteFile(drawing, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"10\"/>");

    quorvix::PictureReading reading(Record());
    for (const QString& path : {png, drawing}) {
        reading.Start(path);
        EXPECT_TRUE(reading.IsReading());
        ASSERT_TRUE(WaitWithEvents([&] { return !reading.IsReading(); }));
    }
    ASSERT_EQ(m_results.size(), 2u);
    EXPECT_EQ(m_results[0].path, png);
    EXPECT_EQ(m_results[0].picture.size(), QSize(40, 10));
    EXPECT_EQ(m_results[0].picture.pixelColor(39, 9), QColor(Qt::red));
    EXPECT_EQ(m_results[1].path, drawing);
    EXPECT_TRUE(m_results[1].picture.isNull());
}

TEST_F(PictureReadingTest, OneReadingAtATimeAndAGivenUpOneEndsWithItsProcess)
{
    // A reader whose decoder never ends.
    const QString slow = StandIn("echo $$ > \"$1.pid\"\nexec sleep 600");
    const QString first = m_folder.QPath(QStringLiteral("first.jp2"));
    const QString second = m_folder.QPath(QStringLiteral("second.jp2"));
    const QString third = m_folder.QPath(QStringLiteral("third.jp2"));
    std::optional<pid_t> lastPid;
    {
        quorvix::PictureReading reading(Record(), slow);
        reading.Start(first);
        const auto firstPid = PidFor(first);
        ASSERT_TRUE(firstPid);
        // A second choice ends the first reading before it starts.
        reading.Start(second);
        EXPECT_FALSE(Running(*firstPid));
        const auto secondPid = PidFor(second);
        ASSERT_TRUE(secondPid);
        EXPECT_TRUE(Running(*secondPid));
        reading.GiveUp();
        EXPECT_FALSE(reading.IsReading());
        EXPECT_FALSE(Running(*secondPid));

        // As does one still under way when its window goes.
        reading.Start(third);
        lastPid = PidFor(third);
        ASSERT_TRUE(lastPid);
    }
    EXPECT_FALSE(Running(*lastPid));
    // Nothing given up is ever handed on.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_results.empty());
}

TEST_F(PictureReadingTest, OnlyAWholePictureComesBack)
{
    // The header of a 2 x 1 picture, then its pixels as far as the case goes.
    const QByteArray header = "printf 'QPIC\\002\\000\\000\\000\\001\\000\\000\\000'";
    const QByteArray pixels = "printf '\\377\\000\\000\\377\\377\\000\\000\\377'";
    const struct {
        const char* name;
        QByteArray body;
        bool picture;
    } cases[] = {
        {"whole", header + "\n" + pixels, true},
        {"cut short", header + "\nprintf '\\377\\000\\000\\377'", false},
        {"more than declared", header + "\n" + pixels + "\n" + pixels, false},
        {"another header", "printf 'QPIX\\002\\000\\000\\000\\001\\000\\000\\000'\n" + pixels, false},
        {"declaring too much", "printf 'QPIC\\377\\377\\000\\000\\377\\377\\000\\000'\n" + pixels, false},
        {"refused after all", header + "\n" + pixels + "\nexit 5", false},
        {"nothing", "exit 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_results.clear();
        quorvix::PictureReading reading(Record(), StandIn(c.body));
        reading.Start(QStringLiteral("picture.png"));
        ASSERT_TRUE(WaitWithEvents([&] { return !reading.IsReading(); }));
        ASSERT_EQ(m_results.size(), 1u);
        EXPECT_EQ(m_results[0].picture.isNull(), !c.picture);
        if (c.picture) {
            EXPECT_EQ(m_results[0].picture.size(), QSize(2, 1));
        }
    }
    // A reader that cannot be started reads nothing.
    m_results.clear();
    quorvix::PictureReading reading(Record(), m_folder.QPath(QStringLiteral("no reader")));
    reading.Start(QStringLiteral("picture.png"));
    ASSERT_TRUE(WaitWithEvents([&] { return !reading.IsReading(); }));
    ASSERT_EQ(m_results.size(), 1u);
    EXPECT_TRUE(m_results[0].picture.isNull());
}

}  // namespace
