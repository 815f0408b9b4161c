#pragma once
#include "Services.h"

#include <QObject>

class CommandRegistration;

// Runs the frame's commands by their stable names for macros (Services::commands). A command
// that opens a dialog runs without it when the macro gives its arguments.
class CommandRunner : public QObject, public CommandService
{
public:
    CommandRunner(FrameService &frame, CommandRegistration &registry, QObject *parent);
    ~CommandRunner() override;

    int RunCommand(const QString &name, const QVariantList &args, QString *why) override;
    QStringList CommandNames() const override;

private:
    // The commands with arguments; -1 when `name` takes none.
    int runWithArguments(const QString &name, const QVariantList &args, QString *why);

    FrameService &m_frame;
    CommandRegistration &m_registry;
};
