#pragma once
// Stand-ins for outside programs found through PATH. Each records the
// arguments it was started with and ends; the folder that holds them leads
// PATH while the object lives, so the code under test finds them first.
#include "TestFolder.h"
#include "Wait.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

class StandInPrograms {
public:
    StandInPrograms() : m_oldPath(qgetenv("PATH")) {}
    ~StandInPrograms() { qputenv("PATH", m_oldPath); }
    StandInPrograms(const StandInPrograms&) = delete;
    StandInPrograms& operator=(const StandInPrograms&) = delete;

    // A stand-in named name in the folder. It writes its arguments, one per
    // line in brackets, to a file of its own and renames it into place, so a
    // record is never seen half written; then, when given a gate, it waits
    // (up to the tests' patience) until that file exists, and ends with
    // exitCode.
    void Add(const QString& name, int exitCode = 0, const QString& gate = {})
    {
        const QString record = RecordOf(name);
        QByteArray script = "#!/bin/sh\n";
        script += "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + QFile::encodeName(record) + ".part'\n";
        script += "mv '" + QFile::encodeName(record) + ".part' '" + QFile::encodeName(record) + "'\n";
        if (!gate.isEmpty()) {
            const QByteArray tries = QByteArray::number(kPatience.count() / 50);
            script += "i=0; while [ ! -e '" + QFile::encodeName(gate) + "' ] && [ $i -lt " + tries +
                      " ]; do sleep 0.05; i=$((i+1)); done\n";
        }
        script += "exit " + QByteArray::number(exitCode) + "\n";
        WriteFile(m_folder.QPath(name), script);
        QFile::setPermissions(m_folder.QPath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // PATH: the folder, then what was there before.
    void LeadPath() { qputenv("PATH", QFile::encodeName(m_folder.QPath()) + ':' + m_oldPath); }
    // PATH: the folder alone, so nothing but the stand-ins is found.
    void OnlyPath() { qputenv("PATH", QFile::encodeName(m_folder.QPath())); }

    // The arguments name was started with; nullopt when it has not been
    // started within the limit.
    std::optional<QStringList> WaitForArguments(const QString& name, std::chrono::milliseconds limit = kPatience)
    {
        const QString record = RecordOf(name);
        if (!WaitFor([&] { return QFile::exists(record); }, limit)) return std::nullopt;
        QStringList arguments;
        for (const QByteArray& line : ReadFile(record).split('\n')) {
            if (line.size() >= 2) arguments << QString::fromUtf8(line.mid(1, line.size() - 2));
        }
        return arguments;
    }
    bool WasStarted(const QString& name) const { return QFile::exists(RecordOf(name)); }
    // Throws the record away, so the next start can be waited for.
    void Forget(const QString& name) { QFile::remove(RecordOf(name)); }

private:
    QString RecordOf(const QString& name) const { return m_folder.QPath(name + ".args"); }

    TestFolder m_folder;
    QByteArray m_oldPath;
};

// How a program started and watched ended, once it has: what its watcher was
// told.
struct ProgramEnding {
    std::optional<bool> succeeded;
    std::function<void(bool)> Callback()
    {
        return [this](bool ok) { succeeded = ok; };
    }
    bool Wait()
    {
        return WaitWithEvents([this] { return succeeded.has_value(); });
    }
};
