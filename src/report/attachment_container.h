#pragma once

#include "common/safe_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace tyx {

// An AttachmentContainer holds a report and the files it refers to one after the other, each behind a
// 432-character scrambled header line (name and length) and CR LF.
struct ContainerMember {
    std::string name; // the bare file name the member is extracted under
    long long length = 0;
};

enum class AppendResult { Appended, SourceUnreadable, ContainerUnwritable };

// The name a file is stored under: "\", "/" and ":" become "_", a "$" is put in front unless the name
// begins with one, and it is cut to 400 characters. A character the header scrambling would turn into
// a blank (and so lose) becomes "_" as well, so every name reads back as it was written.
std::string ContainerMemberName(std::string_view name);

// Appends the file source to container as one member, stored under ContainerMemberName of
// memberName, or of the source path when memberName is empty.
AppendResult AppendToContainer(const std::string& source, const std::string& container,
                               const std::string& memberName);

// True when the file begins with a whole member header.
bool IsAttachmentContainer(const std::string& path);

// The members of the container in order. Listing stops at the first damaged header or member cut
// short; a member whose name reduces to no usable file name is left out.
std::vector<ContainerMember> ListContainer(const std::string& path);

// What ExtractContainer wrote.
struct ExtractedMembers {
    std::vector<std::string> paths; // in member order
    bool tooLarge = false;          // stopped at a member larger than the room for it, not written
};

// Writes every member of the container into directory under its bare file name: exactly the members
// ListContainer lists. A member cut short is not left behind and leaves an earlier member of its name
// as it was; nothing is ever written outside directory, nor through a link found there. A member longer
// than RoomIn(directory, maxMemberBytes) ends the extraction before it is written.
ExtractedMembers ExtractContainer(const std::string& path, const std::string& directory,
                                  long long maxMemberBytes = kMaxReportFileBytes);

} // namespace tyx
