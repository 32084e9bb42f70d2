#pragma once
// A small PDF file for tests: the objects given, numbered from 1 (the first
// the catalog), with a correct cross-reference table; trailer holds more of
// the trailer's entries.

#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

inline std::string pdf_of(const std::vector<std::string>& objects,
                          const std::string& trailer = "") {
    std::string pdf = "%PDF-1.5\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " +
           trailer + ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// A content stream object of the text.
inline std::string pdf_stream(const std::string& content) {
    return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream";
}

} // namespace test_support
