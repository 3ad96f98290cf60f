// Copies the content folder for shipping: every JSON file is written without indentation (the checkout
// keeps them indented for reading and diffs), everything else is copied as it is. Key order and values
// stay exactly as written, so the game reads the same data, only faster and from fewer bytes.
//
//   pack_content SRC_DIR DST_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_content SRC_DIR DST_DIR\n");
        return 2;
    }
    const fs::path src(argv[1]), dst(argv[2]);
    std::error_code ec;
    fs::remove_all(dst, ec);
    std::uintmax_t before = 0, after = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const fs::path rel = fs::relative(e.path(), src);
        const fs::path out = dst / rel;
        if (e.is_directory()) {
            fs::create_directories(out);
            continue;
        }
        if (!e.is_regular_file() || rel.filename() == "README.md") continue;
        fs::create_directories(out.parent_path());
        before += e.file_size();
        if (e.path().extension() == ".json") {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            nlohmann::ordered_json doc;
            try {
                doc = nlohmann::ordered_json::parse(text.str());
            } catch (const std::exception& ex) {
                std::fprintf(stderr, "pack_content: %s: %s\n", e.path().c_str(), ex.what());
                return 1;
            }
            std::ofstream(out, std::ios::binary | std::ios::trunc) << doc.dump();
        } else {
            fs::copy_file(e.path(), out, fs::copy_options::overwrite_existing);
        }
        after += fs::file_size(out);
    }
    std::printf("pack_content: %.2f MiB of content shipped as %.2f MiB\n", static_cast<double>(before) / 1048576.0,
                static_cast<double>(after) / 1048576.0);
    return 0;
}
