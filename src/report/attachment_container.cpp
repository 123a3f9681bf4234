#include "report/attachment_container.h"

#include "common/file_name.h"
#include "common/files.h"
#include "common/free_space.h"
#include "common/language.h"
#include "common/scramble.h"
#include "common/text.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace tyx {

namespace {

// Plain header layout: "***BOF***", name (400), "***", length (13 digits), "***", "EOL.".
constexpr std::string_view kBegin = "***BOF***";
constexpr std::size_t kNameOffset = 9;
constexpr std::size_t kNameLength = 400;
constexpr std::size_t kLengthOffset = kNameOffset + kNameLength + 3;
constexpr std::size_t kLengthDigits = 13;
constexpr std::size_t kHeaderLength = 432;
// The header line and its CR LF.
constexpr std::size_t kHeaderBytes = kHeaderLength + 2;
constexpr std::size_t kBlockSize = 1 << 16;
// Where ExtractContainer writes a member until it is whole.
constexpr const char* kPartialMemberName = ".member.part";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string PlainHeader(const std::string& name, long long length) {
    std::string digits = ToText(length);
    digits.insert(0, kLengthDigits - std::min(kLengthDigits, digits.size()), '0');
    std::string paddedName = name;
    paddedName.resize(kNameLength, ' ');
    return std::string(kBegin) + paddedName + "***" + digits + "***" + "EOL.";
}

// The member a header of kHeaderBytes bytes announces, or nothing when it is not a whole header.
std::optional<ContainerMember> ParseHeader(std::string_view bytes) {
    if (bytes.size() != kHeaderBytes || bytes.substr(kHeaderLength) != "\r\n")
        return std::nullopt;
    const std::string plain = Unscramble(bytes.substr(0, kHeaderLength), LanguageKey());
    const std::string_view view(plain);
    const std::string_view digits = view.substr(kLengthOffset, kLengthDigits);
    if (view.substr(0, kBegin.size()) != kBegin || view.substr(kNameOffset + kNameLength, 3) != "***" ||
        view.substr(kLengthOffset + kLengthDigits) != "***EOL." ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::string name = Trim(view.substr(kNameOffset, kNameLength));
    return ContainerMember{BareFileName(name).value_or(""), std::stoll(std::string(digits))};
}

// Walks the members of a container: a member counts only when its header is whole and its data is all
// there. The next header must follow the data at once, so the walk ends at the first bytes that are
// not a header (trailing bytes, a damaged header) after reading no more than one header's length.
class ContainerReader {
public:
    explicit ContainerReader(const std::string& path) : m_file(OpenRegularFileStream(path)) {}

    // The next member's header; nothing at the end of the container or at anything else.
    std::optional<ContainerMember> nextHeader() {
        if (!m_file)
            return std::nullopt;
        std::string bytes(kHeaderBytes, '\0');
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), m_file.get()));
        return ParseHeader(bytes);
    }

    // Reads past the member's data, copying it to out when out is not null; false when the data is
    // cut short. A failed write is kept in writeFailed and does not stop the walk.
    bool passData(long long length, std::FILE* out, bool& writeFailed) {
        std::string block(kBlockSize, '\0');
        while (length > 0) {
            const auto wanted = static_cast<std::size_t>(std::min<long long>(length, kBlockSize));
            const std::size_t count = std::fread(block.data(), 1, wanted, m_file.get());
            if (out && std::fwrite(block.data(), 1, count, out) != count)
                writeFailed = true;
            if (count != wanted)
                return false;
            length -= static_cast<long long>(count);
        }
        return true;
    }

private:
    File m_file;
};

} // namespace

std::string ContainerMemberName(std::string_view name) {
    std::string member(name);
    std::replace_if(
        member.begin(), member.end(), [](char c) { return c == '\\' || c == '/' || c == ':'; }, '_');
    if (member.empty() || member.front() != '$')
        member = "$" + member;
    member.resize(std::min(member.size(), kNameLength));
    // Scrambling turns a character into a blank when its code is a blank plus the key digit of its
    // position, and a blank reads back as a blank: such characters are replaced before they are lost.
    const std::string scrambled = Scramble(std::string(kNameOffset, ' ') + member, LanguageKey());
    for (std::size_t i = 0; i < member.size(); ++i)
        if (member[i] != ' ' && scrambled[kNameOffset + i] == ' ')
            member[i] = '_';
    return member;
}

AppendResult AppendToContainer(const std::string& source, const std::string& container,
                               const std::string& memberName) {
    File in(OpenRegularFileStream(source));
    if (!in || std::fseek(in.get(), 0, SEEK_END) != 0)
        return AppendResult::SourceUnreadable;
    const long long length = std::ftell(in.get());
    if (length < 0)
        return AppendResult::SourceUnreadable;
    std::rewind(in.get());
    File out(std::fopen(container.c_str(), "ab"));
    if (!out)
        return AppendResult::ContainerUnwritable;

    const std::string name = ContainerMemberName(memberName.empty() ? source : memberName);
    const std::string header = Scramble(PlainHeader(name, length), LanguageKey()) + "\r\n";
    if (std::fwrite(header.data(), 1, header.size(), out.get()) != header.size())
        return AppendResult::ContainerUnwritable;
    std::string block(kBlockSize, '\0');
    while (const std::size_t count = std::fread(block.data(), 1, block.size(), in.get()))
        if (std::fwrite(block.data(), 1, count, out.get()) != count)
            return AppendResult::ContainerUnwritable;
    return std::fclose(out.release()) == 0 ? AppendResult::Appended : AppendResult::ContainerUnwritable;
}

bool IsAttachmentContainer(const std::string& path) {
    return ContainerReader(path).nextHeader().has_value();
}

std::vector<ContainerMember> ListContainer(const std::string& path) {
    std::vector<ContainerMember> members;
    ContainerReader reader(path);
    bool unused = false;
    while (const auto member = reader.nextHeader()) {
        if (!reader.passData(member->length, nullptr, unused))
            break;
        if (!member->name.empty())
            members.push_back(*member);
    }
    return members;
}

ExtractedMembers ExtractContainer(const std::string& path, const std::string& directory,
                                  long long maxMemberBytes) {
    ExtractedMembers extracted;
    ContainerReader reader(path);
    // A member is written under this name and given its own only when whole, so that a damaged member
    // never destroys an earlier member of the same name.
    const std::string partial = JoinPath(directory, kPartialMemberName);
    while (const auto member = reader.nextHeader()) {
        if (member->length > RoomIn(directory, maxMemberBytes)) {
            extracted.tooLarge = true;
            break;
        }
        const std::string target = member->name.empty() ? std::string() : JoinPath(directory, member->name);
        File out(target.empty() ? nullptr : CreateNewFileStream(partial));
        const bool opened = out != nullptr;
        bool writeFailed = !opened;
        const bool whole = reader.passData(member->length, out.get(), writeFailed);
        if (opened && std::fclose(out.release()) != 0)
            writeFailed = true;
        if (opened && !writeFailed && whole && std::rename(partial.c_str(), target.c_str()) != 0)
            writeFailed = true;
        if (!whole || writeFailed) {
            if (opened)
                std::remove(partial.c_str());
            if (!whole)
                break;
            continue;
        }
        extracted.paths.push_back(target);
    }
    return extracted;
}

} // namespace tyx
