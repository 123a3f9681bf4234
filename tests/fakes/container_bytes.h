#pragma once

#include "common/language.h"
#include "common/scramble.h"

#include <string>

namespace tyx::test {

// One member as an attachment container stores it, written by hand so that any name can be tried, as
// a hostile container would carry it.
inline std::string ContainerMemberBytes(const std::string& name, const std::string& data) {
    std::string length = std::to_string(data.size());
    length.insert(0, 13 - length.size(), '0');
    std::string paddedName = name;
    paddedName.resize(400, ' ');
    return Scramble("***BOF***" + paddedName + "***" + length + "***EOL.", LanguageKey()) + "\r\n" + data;
}

} // namespace tyx::test
