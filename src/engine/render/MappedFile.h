#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// A whole file in memory, read-only: mapped where the system can, so that only the parts read take
// memory and reading them costs no call, else read in. Empty when the file cannot be had; error()
// then says why.
class MappedFile {
  public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool ok() const { return data_ != nullptr; }
    const void* data() const { return data_; }
    size_t size() const { return size_; }
    const std::string& error() const { return error_; }

  private:
    const void* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::vector<char> copy_;
    std::string error_;
};

}  // namespace engine
