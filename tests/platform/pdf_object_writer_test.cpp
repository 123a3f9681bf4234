/*
 * Tests the PDF writing helpers that format numbers, literal strings, text strings and names, and
 * PdfObjectWriter, which hands out reserved object numbers, writes objects through a sink callback
 * and ends the file with a cross-reference table. finish fails when the sink refuses a block or a
 * reserved object was never written.
 */
#include "platform/pdf_object_writer.h"

#include <gtest/gtest.h>

namespace tyx::test {
namespace {

TEST(PdfObjectWriter, NumbersAndStringsAreWrittenAsReadersParseThem) {
    // Values round to three decimals and drop trailing zeros, so -0.0001 becomes "0" with no minus
    // sign and 0.0005 becomes "0.001".
    const std::pair<double, const char*> numbers[] = {
        {0, "0"},         {-0.0001, "0"},       {12, "12"},
        {12.5, "12.5"},   {-3.14159, "-3.142"}, {1e9, "1000000000"},
        {0.0005, "0.001"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(PdfNumber(value), text) << value;
    std::string literal(32, '\0');
    char* end = literal.data();
    // PutLiteralByte writes at end and returns the next position; parentheses, backslash and
    // carriage return are escaped, and newline is kept as is.
    for (const char byte : std::string_view("a(b)c\\d\re\n"))
        end = PutLiteralByte(end, byte);
    literal.resize(static_cast<std::size_t>(end - literal.data()));
    EXPECT_EQ(literal, "a\\(b\\)c\\\\d\\re\n");
    // UTF-16 big-endian hex preceded by the FEFF byte order mark.
    EXPECT_EQ(PdfTextString(u"Të"), "<FEFF005400EB>");
    // Space, "#" and "/" become "#" followed by two hex digits.
    EXPECT_EQ(PdfName("Liberation Sans#1/x"), "Liberation#20Sans#231#2Fx");
}

TEST(PdfObjectWriter, FileEndsWithATableOfEveryObject) {
    std::string file;
    PdfObjectWriter writer([&](std::string_view block) {
        file += block;
        return true;
    });
    const int catalog = writer.reserve();
    const int info = writer.reserve();
    writer.writeStream(writer.reserve(), "", "data");
    writer.writeObject(info, "<< >>");
    writer.writeObject(catalog, "<< /Type /Catalog >>");
    ASSERT_TRUE(writer.finish(catalog, info));
    EXPECT_TRUE(file.starts_with("%PDF-1.7\n"));
    EXPECT_TRUE(file.ends_with("%%EOF\n"));
    // Three reserved objects plus entry 0 give the header "0 4".
    const std::size_t table = file.find("xref\n0 4\n");
    ASSERT_NE(table, std::string::npos);
    EXPECT_EQ(file.substr(file.find("startxref\n") + 10, std::to_string(table).size()),
              std::to_string(table));
    // Each entry names where its object starts.
    const std::size_t second = std::stoul(file.substr(table + 9 + 20 * 2, 10));
    // Table entries are 20 bytes each after the 9 bytes of "xref\n0 4\n", so entry 2 starts at
    // table + 49 and its first 10 digits give the offset of object 2.
    EXPECT_EQ(file.compare(second, 8, "2 0 obj\n"), 0);
}

TEST(PdfObjectWriter, FailedSinkOrMissingObjectFailsTheFile) {
    PdfObjectWriter failing([](std::string_view) { return false; });
    const int only = failing.reserve();
    failing.writeObject(only, "<< >>");
    EXPECT_FALSE(failing.finish(only, only));

    PdfObjectWriter incomplete([](std::string_view) { return true; });
    // Reserved but never written, so finish fails.
    const int catalog = incomplete.reserve();
    incomplete.reserve();
    incomplete.writeObject(catalog, "<< >>");
    EXPECT_FALSE(incomplete.finish(catalog, catalog));
}

} // namespace
} // namespace tyx::test
