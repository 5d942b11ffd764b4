#pragma once
// The seeded generator's reference draws (tests/reference/subtractive-random.tsv):
// per seed the first Next(0, 10) values and, from a fresh generator, the first NextDouble() texts.
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestSupport {

struct ReferenceDraws {
    std::vector<std::int32_t> Next10;      // Next(0, 10), draw 1 first
    std::vector<std::string> DoubleTexts;  // NextDouble(), printed with round-trip precision
};

// Throws when the file is missing or a row is out of order or of an unknown kind.
inline std::map<std::int32_t, ReferenceDraws> LoadSubtractiveReference() {
    const std::string path = std::string(MAIVOR_REFERENCE_DIR) + "/subtractive-random.tsv";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("reference file missing: " + path);
    std::map<std::int32_t, ReferenceDraws> seeds;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string seed, draw, kind, value;
        std::getline(fields, seed, '\t');
        std::getline(fields, draw, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, value, '\t');
        auto& entry = seeds[static_cast<std::int32_t>(std::stoll(seed))];
        const std::size_t drawn = kind == "Next(0,10)" ? entry.Next10.size() : entry.DoubleTexts.size();
        if (static_cast<std::size_t>(std::stoi(draw)) != drawn + 1)
            throw std::runtime_error("draw out of order: " + line);
        if (kind == "Next(0,10)")
            entry.Next10.push_back(std::stoi(value));
        else if (kind == "NextDouble")
            entry.DoubleTexts.push_back(value);
        else
            throw std::runtime_error("unknown kind: " + line);
    }
    return seeds;
}

}  // namespace TestSupport
