#pragma once
// A signing library for tests: it records every call by export name with its
// arguments, and each export can be made missing, made to throw or given a
// result. Rewriting exports that succeed write their output as a copy of the
// input followed by a line naming the export, so each edit changes the bytes.
// One fake is live at a time (its exports reach it through a global).
#include "QuorvixDocument.h"
#include "SigningLibrary.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

struct FakeCall {
    QString name;
    QStringList args;  // every argument as text, in order
};

class FakeSigningLibrary : public CSigningLibrary {
public:
    FakeSigningLibrary();
    ~FakeSigningLibrary() override;

    // The module cannot be loaded while this holds.
    bool libraryMissing = false;
    // Exports the module lacks, by name.
    QSet<QString> missing;
    // Exports that throw instead of returning.
    QSet<QString> throwing;
    // Rewriting exports that report their result without writing an output.
    QSet<QString> noOutput;
    // Results by export name: rewriting exports default to 1, the other
    // number results to 0.
    std::map<QString, int> results;
    // Text results by export name (a null QString returns a null pointer);
    // missing ones return "".
    std::map<QString, QString> texts;
    // Runs first on every call, after it was recorded.
    std::function<void(const FakeCall&)> onCall;

    int loadAttempts = 0;
    std::vector<FakeCall> calls;
    // The names of the calls so far, in order.
    QStringList CallNames() const;

    // Used by the fake's exports.
    static FakeSigningLibrary& Current();
    int Rewrite(const QString& name, const char* input, const char* output, QStringList args);
    int Number(const QString& name, QStringList args);
    const char* Text(const QString& name, QStringList args);

protected:
    bool LoadModule() override;
    QFunctionPointer ResolveExport(const char* name) override;

private:
    void Record(const QString& name, const QStringList& args);
    QByteArray m_lastText;
};

// Puts a new fake into the document and returns it; the document owns it.
FakeSigningLibrary& UseFakeLibrary(CQuorvixDocument& document);

// One signature through the document's edit path, as accepting the signature
// window makes it: with the fake, the working copy gains the line
// "% InsertInk".
EditOutcome SignWithFake(CQuorvixDocument& document);
