/*
 * Reads a whole fixture in binary mode, so line ends reach byte comparisons unchanged, and throws
 * std::runtime_error if the file cannot be opened.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

// The bytes of a file under tests/fixtures/progress/.
inline std::string progressFixture(const std::string& name) {
    const std::string path = std::string(TESSAROLL_TEST_FIXTURES) + "/progress/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing fixture " + path);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
