#pragma once
// What every label-file fuzz target needs before its first input: an
// offscreen application (text kinds measure fonts), a private program
// folder, and a prompter that answers without a word.
#include "core/errors.h"
#include "core/prompter.h"
#include "model/label.h"
#include "model/label_file.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

class SilentPrompter : public Prompter {
public:
    void message(const QString&, const QString&) override {}
    Answer retryCancel(const QString&, const QString&) override { return Answer::Cancel; }
    Answer yesNo(const QString&, const QString&) override { return Answer::No; }
    Answer yesNoCancel(const QString&, const QString&) override { return Answer::Cancel; }
    int chooseItem(const QString&, const QStringList&) override { return -1; }
};

inline void FuzzSetup()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir home;
    qputenv("TAGORA_HOME", home.path().toLocal8Bit());
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        static QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    InstallPrompter(std::make_shared<SilentPrompter>());
}

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// One input through one label reader: it may refuse the bytes, never crash
// or allocate without bound; whatever it accepts must write back in both
// formats.
template <typename Reader>
int FuzzLabelReader(Reader read, const uint8_t* data, size_t size, const QString& fileName)
{
    TLabel label;
    try {
        read(label, FuzzBytes(data, size), fileName, CreateObject, false);
    } catch (const TagoraError&) {
        return 0;
    }
    (void)WriteLabelRecord(label);
    (void)WriteLabelXml(label);
    return 0;
}
