// bytes.cpp -- files read whole with a limit.
#include "bytes.h"

#include <cstdio>
#include <memory>

#include "platform.h"

namespace ostrel {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The file open for binary reading, with its size; null (and closed) when it does not open or
// holds more than `limit` bytes.
File OpenWhole(const std::string& path, uint64_t limit, size_t& size) {
    File f(plat::open_file(path, "rb"), &std::fclose);
    if (!f) return f;
    long long n = plat::file_size(f.get());
    if (n < 0 || static_cast<unsigned long long>(n) > limit || static_cast<unsigned long long>(n) > SIZE_MAX)
        return File(nullptr, &std::fclose);
    size = size_t(n);
    return f;
}

}  // namespace

FileBytes::~FileBytes() { plat::unmap_file(mapped_, size_); }

bool FileBytes::read(const std::string& path, uint64_t limit) {
    plat::unmap_file(mapped_, size_);
    mapped_ = nullptr;
    size_t n = 0;
    File f = OpenWhole(path, limit, n);
    if (!f) return false;
    size_ = n;
    if ((mapped_ = plat::map_file(f.get(), size_))) return true;
    data_.reset(new char[size_ + 1]);
    return plat::read_at(f.get(), 0, data_.get(), size_) == size_;
}

bool ReadWholeFile(const std::string& path, std::string& out, uint64_t limit) {
    size_t n = 0;
    File f = OpenWhole(path, limit, n);
    if (!f) return false;
    out.assign(n, '\0');
    return plat::read_at(f.get(), 0, out.data(), n) == n;
}

}  // namespace ostrel
