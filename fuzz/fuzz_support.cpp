/*
 * Provides the scratch space and input splitting that the fuzzers share. A ScratchFolder makes a
 * unique folder under the temporary directory when it is built, aborting if it cannot, and deletes
 * the folder with all its contents when it is destroyed. file builds a path inside the folder,
 * write stores bytes at such a path and returns it, and clear empties the folder between inputs
 * while keeping the folder itself. SplitInput cuts one fuzz input into pieces at a separator.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tyx::fuzz {

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tyx-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("tyx fuzz: cannot make a scratch folder");
        std::abort();
    }
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(m_path, error);
}

std::string ScratchFolder::file(std::string_view name) const {
    return (fs::path(m_path) / name).string();
}

std::string ScratchFolder::write(std::string_view name, std::string_view bytes) const {
    const std::string path = file(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void ScratchFolder::clear() const {
    std::error_code error;
    // Errors are swallowed, so an entry that cannot be removed is left behind and clearing goes on
    // with the rest.
    for (const auto& entry : fs::directory_iterator(m_path, error))
        fs::remove_all(entry.path(), error);
}

std::vector<std::string_view> SplitInput(std::string_view input, std::string_view separator,
                                         std::size_t maxPieces) {
    std::vector<std::string_view> pieces;
    // At most maxPieces pieces are made, and the last one keeps any further separators. For
    // example, with maxPieces 2, "a|b|c" split on "|" gives "a" and "b|c". With no separator, or
    // with maxPieces 0 or 1, the whole input is the only piece.
    while (pieces.size() + 1 < maxPieces) {
        const auto at = input.find(separator);
        if (at == std::string_view::npos)
            break;
        pieces.push_back(input.substr(0, at));
        input.remove_prefix(at + separator.size());
    }
    pieces.push_back(input);
    return pieces;
}

} // namespace tyx::fuzz
