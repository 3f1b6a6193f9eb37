// What the layout report tests share: the README's example layouts computed as the
// calculator computes them, programs run with their output, and a PDF's words.
#pragma once

#include "layout_json.h"
#include "temp_dir.h"

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace cardan::fixtures {

// The layout files the README shows.
inline std::vector<std::filesystem::path> exampleLayouts() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

struct ComputedExample {
    LayoutFile file;
    Layout layout;
};

inline ComputedExample computedExample(const std::filesystem::path& path) {
    ComputedExample example;
    if (!readLayoutFile(readFile(path), example.file).isDone())
        throw std::runtime_error("example not read: " + path.string());
    Scene scene;
    if (!computeLayoutFile(example.file, example.layout, scene).isDone())
        throw std::runtime_error("example not computed: " + path.string());
    return example;
}

struct Run {
    int status = -1;
    std::string out;
};

// Runs a shell command; its standard output and error together.
inline Run run(const std::string& command) {
    Run result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        result.out.append(chunk, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// The PDF's text as pdftotext reads it, and its words (what stands between blanks).
inline std::string pdfText(const std::filesystem::path& pdf) {
    return run("pdftotext -layout " + quoted(pdf) + " -").out;
}

inline std::set<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> words;
    for (std::string word; in >> word;)
        words.insert(word);
    return words;
}

inline int pdfPages(const std::filesystem::path& pdf) {
    std::smatch pages;
    const std::string info = run("pdfinfo " + quoted(pdf)).out;
    return std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(pages[1])
                                                                           : -1;
}

// Blanks of any count between words count as one, as a PDF keeps words, not spacing.
inline std::string oneBlank(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

} // namespace cardan::fixtures
