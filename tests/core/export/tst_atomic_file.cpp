// Files written whole or not at all: the target replaced only by a finished file, and nothing left
// behind by a cancelled or failed write.

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "export/AtomicFile.h"

using namespace ruvenka;

namespace {

// Binary mode keeps line endings untranslated, so the comparison sees the bytes as stored.
std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Counts whatever is left in the folder under any name, so a forgotten temporary file is noticed
// without knowing what it is called.
std::size_t entriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

}  // namespace

class AtomicFileTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs init before and cleanup after each test slot, so every test starts with an
    // empty folder of its own.
    void init();
    void cleanup();
    void replacesTheTargetWhole();
    void cancelledWriteLeavesTheTargetAsItWas();
    void reportsWhyItFailed();

  private:
    // Optional so that each test can build a new directory in place; resetting it destroys the
    // object, which deletes the folder and its contents.
    std::optional<QTemporaryDir> temporary_;
    std::filesystem::path folder_;
};

void AtomicFileTest::init() {
    temporary_.emplace();
    folder_ = temporary_->path().toStdString();
}

void AtomicFileTest::cleanup() {
    temporary_.reset();
}

void AtomicFileTest::replacesTheTargetWhole() {
    const auto target = folder_ / "spec.json";
    // The unnamed stream closes at the end of the statement, so the old text is on disk before the
    // write. Being longer, it would leave a tail if the file were overwritten in place.
    std::ofstream(target) << "old contents that are longer than the new";
    const AtomicWriteResult result = writeFileAtomically(
        target, [](const ChunkSink& sink) { return sink("new ") && sink("contents"); });
    QCOMPARE(result.end, AtomicWriteEnd::written);
    QCOMPARE(contentsOf(target), std::string("new contents"));
    QCOMPARE(entriesIn(folder_), std::size_t{1});
}

void AtomicFileTest::cancelledWriteLeavesTheTargetAsItWas() {
    const auto target = folder_ / "spec.json";
    std::ofstream(target) << "kept";
    // The chunk is handed over first and only then does the producer return false, so the cancel
    // arrives with data already passed on.
    const AtomicWriteResult result =
        writeFileAtomically(target, [](const ChunkSink& sink) { return sink("partial") && false; });
    QCOMPARE(result.end, AtomicWriteEnd::cancelled);
    QCOMPARE(contentsOf(target), std::string("kept"));
    QCOMPARE(entriesIn(folder_), std::size_t{1});
}

void AtomicFileTest::reportsWhyItFailed() {
    const AtomicWriteResult missing =
        writeFileAtomically(folder_ / "no-such-folder" / "spec.json", std::string_view("x"));
    QCOMPARE(missing.end, AtomicWriteEnd::failed);
    QCOMPARE(missing.failure, SaveFailure::folderMissing);

    // A folder where the file should go: the temporary file is written, the rename refused, and
    // the temporary file removed.
    std::filesystem::create_directory(folder_ / "taken");
    const AtomicWriteResult taken = writeFileAtomically(folder_ / "taken", std::string_view("x"));
    QCOMPARE(taken.end, AtomicWriteEnd::failed);
    QCOMPARE(taken.failure, SaveFailure::nameRefused);
    // The one entry is the folder made above.
    QCOMPARE(entriesIn(folder_), std::size_t{1});

    // 300 characters exceed the 255 that common file systems allow for one name.
    const AtomicWriteResult tooLong =
        writeFileAtomically(folder_ / std::string(300, 'a'), std::string_view("x"));
    QCOMPARE(tooLong.end, AtomicWriteEnd::failed);
    QCOMPARE(tooLong.failure, SaveFailure::nameRefused);
}

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "tst_atomic_file.moc"
