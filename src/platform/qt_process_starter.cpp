#include "platform/qt_process_starter.h"

#include <QProcess>
#include <QStringList>
#include <csignal>

namespace tyx {

std::optional<ProcessId> QtProcessStarter::startDetached(const std::string& program,
                                                         const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    qint64 id = 0;
    if (!QProcess::startDetached(QString::fromStdString(program), list, QString(), &id))
        return std::nullopt;
    return id;
}

bool QtProcessStarter::isRunning(ProcessId id) const {
    // A detached program is no child of the console (it leaves no zombie behind), so signal 0 only asks
    // whether the id is in use by a process of this user. An id taken again by a new process of the
    // user while the viewer runs would count as that viewer: at worst one report more is held.
    return id > 0 && ::kill(static_cast<pid_t>(id), 0) == 0;
}

} // namespace tyx
