#include "platform/qt_process_starter.h"

#include <QProcess>
#include <QStringList>

namespace tyx {

bool QtProcessStarter::startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program), list);
}

} // namespace tyx
