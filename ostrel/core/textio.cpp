// textio.cpp -- text mode over binary files: CR LF <-> LF, nothing else changed.
#include "textio.h"

#include <cstring>

#include "platform.h"

namespace ostrel {

bool TextFile::open(const std::string& path, const char* mode) {
    close();
    failed_ = false;
    path_ = path;
    std::string bmode;
    if (std::strcmp(mode, "r") == 0) bmode = "rb";
    else if (std::strcmp(mode, "w") == 0) bmode = "wb";
    else if (std::strcmp(mode, "r+") == 0) bmode = "r+b";
    else if (std::strcmp(mode, "a") == 0) bmode = "ab";
    else return false;
    f_ = plat::open_file(path, bmode.c_str());
    if (!f_) return false;
    remaining_ = -1;
    if (bmode == "rb" && std::fseek(f_, 0, SEEK_END) == 0) {
        long size = std::ftell(f_);
        std::rewind(f_);
        if (size >= 0) remaining_ = size;
    }
    return true;
}

int TextFile::get() {
    if (remaining_ == 0) return EOF;
    int c = std::getc(f_);
    if (c == EOF) return EOF;
    if (remaining_ > 0) --remaining_;
    if (c == '\r' && remaining_ != 0) {
        int next = std::getc(f_);
        if (next == '\n') {
            if (remaining_ > 0) --remaining_;
            return '\n';
        }
        if (next != EOF) std::ungetc(next, f_);
    }
    return c;
}

bool TextFile::read_line(std::string& line, size_t max) {
    line.clear();
    if (!f_ || max == 0) return false;
    while (line.size() < max) {
        int c = get();
        if (c == EOF) break;
        line.push_back(char(c));
        if (c == '\n') break;
    }
    return !line.empty();
}

bool TextFile::write(std::string_view text) {
    if (!f_) return false;
    if (plat::should_fail(plat::Op::Write, path_)) {
        failed_ = true;
        return false;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        if (end > start && std::fwrite(text.data() + start, 1, end - start, f_) != end - start)
            failed_ = true;
        if (lf != std::string_view::npos && std::fwrite("\r\n", 1, 2, f_) != 2) failed_ = true;
        start = lf == std::string_view::npos ? text.size() : lf + 1;
    }
    return !failed_;
}

bool TextFile::seek_end() { return f_ && std::fseek(f_, 0, SEEK_END) == 0; }

bool TextFile::close() {
    if (!f_) return !failed_;
    if (std::fclose(f_) != 0) failed_ = true;
    f_ = nullptr;
    return !failed_;
}

}  // namespace ostrel
