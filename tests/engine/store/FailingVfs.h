#pragma once

namespace engine::test {

// An SQLite file layer over the default one whose writes fail with "database or disk is full"
// while failing is on, as a full disk makes them; reads always work.
class FailingVfs {
  public:
    static constexpr const char* kName = "tessaroll-failing";
    // Registers the layer once; safe to call again.
    static void install();
    static void setFailing(bool failing);
    // While on, store files open for reading only, as a write-protected file does.
    static void setReadOnly(bool readOnly);
    // How many times a file was flushed to the disk through the layer.
    static int syncs();
};

}  // namespace engine::test
