#pragma once
// Text form of the save record. The writer produces the layout of a standard 4-space-indented JSON
// writer (the same bytes as Python's json.dumps(record, indent=4, ensure_ascii=False)), so the embedded
// hash can be checked with any tool. The reader fills a record from a parsed document key by key: a key
// that is missing, or whose value has the wrong type, leaves its field as it was (the wrong type is reported).
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace sy {

template <class R>
concept VisitableRecord = std::is_class_v<R> && requires(R& r) { R::visit(r, [](const char*, auto&) {}); };

// Appends `text` as a JSON string: quotes, backslashes and control characters escaped, everything else
// written as it is. Bytes that are not valid UTF-8 become U+FFFD.
void append_json_string(std::string& out, const std::string& text);

class SaveJsonWriter {
public:
    explicit SaveJsonWriter(std::string& out) : out_(out) {}

    void write(int v) { out_ += std::to_string(v); }
    void write(bool v) { out_ += v ? "true" : "false"; }
    void write(const std::string& v) { append_json_string(out_, v); }
    template <class T>
    void write(const std::optional<T>& v) {
        if (v) write(*v);
        else out_ += "null";
    }
    template <class T>
    void write(const std::vector<T>& list) {
        if (list.empty()) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        ++depth_;
        for (size_t i = 0; i < list.size(); ++i) {
            out_ += i ? ",\n" : "\n";
            indent();
            write(list[i]);
        }
        --depth_;
        out_ += '\n';
        indent();
        out_ += ']';
    }
    template <VisitableRecord R>
    void write(const R& record) {
        bool first = true;
        out_ += '{';
        ++depth_;
        R::visit(record, [&](const char* key, const auto& value) {
            out_ += first ? "\n" : ",\n";
            first = false;
            indent();
            append_json_string(out_, key);
            out_ += ": ";
            write(value);
        });
        --depth_;
        if (!first) {
            out_ += '\n';
            indent();
        }
        out_ += '}';
    }

private:
    void indent() { out_.append(static_cast<size_t>(depth_) * 4, ' '); }
    std::string& out_;
    int depth_ = 0;
};

template <class R>
std::string to_save_json(const R& record) {
    std::string out;
    out.reserve(4096);
    SaveJsonWriter(out).write(record);
    return out;
}

class SaveJsonReader {
public:
    // Called once for every key whose value has the wrong type, with its path ("players[2].Locked").
    explicit SaveJsonReader(std::function<void(const std::string&)> on_wrong_type) : wrong_(std::move(on_wrong_type)) {}

    // Overwrites the fields of `record` found in `obj` (an object); missing keys leave fields alone.
    template <VisitableRecord R>
    void read_fields(R& record, const nlohmann::json& obj, const std::string& prefix = "") {
        R::visit(record, [&](const char* key, auto& field) {
            auto it = obj.find(key);
            if (it == obj.end()) return;
            auto value = field;
            const std::string path = prefix.empty() ? std::string(key) : prefix + "." + key;
            if (read(value, *it, path)) field = std::move(value);
            else wrong_(path);
        });
    }

private:
    bool read(int& f, const nlohmann::json& j, const std::string&) {
        if (j.is_number_unsigned()) {
            const auto u = j.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(INT_MAX)) return false;
            f = static_cast<int>(u);
            return true;
        }
        if (!j.is_number_integer()) return false;
        const auto v = j.get<long long>();
        if (v < INT_MIN || v > INT_MAX) return false;
        f = static_cast<int>(v);
        return true;
    }
    bool read(bool& f, const nlohmann::json& j, const std::string&) {
        if (!j.is_boolean()) return false;
        f = j.get<bool>();
        return true;
    }
    bool read(std::string& f, const nlohmann::json& j, const std::string&) {
        if (!j.is_string()) return false;
        f = j.get<std::string>();
        return true;
    }
    template <class T>
    bool read(std::optional<T>& f, const nlohmann::json& j, const std::string& path) {
        if (j.is_null()) {
            f.reset();
            return true;
        }
        T value = f ? *f : T{};
        if (!read(value, j, path)) return false;
        f = std::move(value);
        return true;
    }
    template <class T>
    bool read(std::vector<T>& f, const nlohmann::json& j, const std::string& path) {
        if (!j.is_array()) return false;
        // Entries start from the ones in memory, so a bad key inside one keeps what that entry held.
        std::vector<T> list = f;
        list.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!read(list[i], j[i], path + "[" + std::to_string(i) + "]")) return false;
        f = std::move(list);
        return true;
    }
    template <VisitableRecord R>
    bool read(R& f, const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) return false;
        read_fields(f, j, path);
        return true;
    }

    std::function<void(const std::string&)> wrong_;
};

}  // namespace sy
