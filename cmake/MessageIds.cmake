# Writes the header of message names (enum class Msg) from lang/message_names.txt ("NNN Name" lines),
# checking that every message of lang/messages.txt has a name and every name a message.
# Run with -DMESSAGES=... -DNAMES=... -DOUTPUT=...
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${MESSAGES} message_lines REGEX "^[0-9][0-9][0-9] ")
set(numbers)
foreach(line ${message_lines})
    string(SUBSTRING "${line}" 0 3 number)
    list(APPEND numbers ${number})
endforeach()

file(STRINGS ${NAMES} name_lines)
set(named)
set(entries "")
foreach(line ${name_lines})
    if(NOT line MATCHES "^([0-9][0-9][0-9]) ([A-Z][A-Za-z0-9]*)$")
        message(FATAL_ERROR "${NAMES}: not a line \"NNN Name\": ${line}")
    endif()
    set(number ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(NOT number IN_LIST numbers)
        message(FATAL_ERROR "${NAMES}: ${name} names message ${number}, which ${MESSAGES} does not hold")
    endif()
    list(APPEND named ${number})
    math(EXPR value "1${number} - 1000")
    string(APPEND entries "    ${name} = ${value},\n")
endforeach()
foreach(number ${numbers})
    if(NOT number IN_LIST named)
        message(FATAL_ERROR "${NAMES}: message ${number} of ${MESSAGES} has no name")
    endif()
endforeach()

set(header "// Generated from lang/message_names.txt; edit that file, not this one.
#pragma once

namespace tyx {

// The messages of the language file by name: Message(Msg::QueueClosed) is message 087.
enum class Msg : int {
${entries}};

} // namespace tyx
")
# Written only when it changes, so that a build after an unrelated edit compiles nothing again.
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} current)
endif()
if(NOT current STREQUAL header)
    file(WRITE ${OUTPUT} "${header}")
endif()
