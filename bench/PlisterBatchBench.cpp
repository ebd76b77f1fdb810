// Branwick's Delete of N rows of a 274-item macro file (TeXShop's Macros_Latex.plist twice over), as whole
// processes on disk: one "plister batch" run, N single plister runs, and the floor, a minimal program that
// parses, removes and writes once crash-safely. The files live below the build folder, on disk: every
// write waits for its flushes as it does on a user's machine.
#include "SettledFile.h"
#include "SpawnedProcess.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

pugi::xml_node valueOf(pugi::xml_node dict, const char* key)
{
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.child_value()) == key)
            return k.next_sibling();
    }
    return {};
}

// A made-up file of the same shape when TeXShop's is not at hand: 40 macros and 26 submenus of 8 macros
// on the top level, every content about a kilobyte.
void generateItems(pugi::xml_node submenu)
{
    const std::string content(1000, 'x');
    auto addMacro = [&](pugi::xml_node array, int n) {
        pugi::xml_node dict = array.append_child("dict");
        dict.append_child("key").text().set("content");
        dict.append_child("string").text().set((content + std::to_string(n)).c_str());
        dict.append_child("key").text().set("name");
        dict.append_child("string").text().set(("Macro " + std::to_string(n)).c_str());
    };
    for (int i = 0; i < 66; ++i) {
        if (i % 5 < 2 && i < 65) {
            pugi::xml_node dict = submenu.append_child("dict");
            dict.append_child("key").text().set("name");
            dict.append_child("string").text().set(("Submenu " + std::to_string(i)).c_str());
            dict.append_child("key").text().set("submenu");
            pugi::xml_node inner = dict.append_child("array");
            for (int j = 0; j < 8; ++j)
                addMacro(inner, i * 100 + j);
        } else {
            addMacro(submenu, i);
        }
    }
}

// The paths of the items below array in tree order, and which of them hold no submenu.
void collect(pugi::xml_node array, const std::string& prefix, std::vector<std::string>& leaves, int& count)
{
    int index = 0;
    for (pugi::xml_node item = array.child("dict"); item; item = item.next_sibling("dict"), ++index) {
        ++count;
        const std::string path = prefix + "/" + std::to_string(index);
        if (pugi::xml_node submenu = valueOf(item, "submenu"))
            collect(submenu, path + "/submenu", leaves, count);
        else
            leaves.push_back(path);
    }
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// The macro file, its scratch copy and the paths Branwick's Delete would send for N selected rows.
class DeleteScene
{
public:
    DeleteScene()
    {
        pugi::xml_document doc;
        if (doc.load_file(BRANWICK_FIXTURES_DIR "/Macros_Latex.plist",
                          pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype)) {
            pugi::xml_node submenu = valueOf(doc.child("plist").child("dict"), "submenu");
            const pugi::xml_node last = submenu.last_child();
            for (pugi::xml_node item = submenu.first_child();; item = item.next_sibling()) {
                submenu.append_copy(item);
                if (item == last)
                    break;
            }
            source = "Macros_Latex.plist twice over";
        } else {
            doc.reset();
            pugi::xml_node decl = doc.append_child(pugi::node_declaration);
            decl.append_attribute("version") = "1.0";
            decl.append_attribute("encoding") = "UTF-8";
            pugi::xml_node root = doc.append_child("plist").append_child("dict");
            root.append_child("key").text().set("submenu");
            generateItems(root.append_child("array"));
            source = "a generated file (no TeXShop fixtures)";
        }
        StringWriter writer;
        doc.save(writer, "\t");
        text = writer.text;
        collect(valueOf(doc.child("plist").child("dict"), "submenu"), "/submenu", m_leaves, items);

        const std::string parent = BRANWICK_BENCH_SCRATCH;
        ::mkdir(parent.c_str(), 0755);
        std::string folder = parent + "/delete-XXXXXX";
        m_folder = ::mkdtemp(folder.data());
        file = m_folder + "/Macros_Latex.plist";
        restore();
    }
    ~DeleteScene()
    {
        for (const std::string& name : m_made)
            std::remove(name.c_str());
        std::remove(file.c_str());
        ::rmdir(m_folder.c_str());
    }

    // The paths of n leaf items spread over the file, last first, as Branwick removes selected rows.
    std::vector<std::string> paths(int n) const
    {
        std::vector<std::string> out;
        for (int i = n - 1; i >= 0; --i)
            out.push_back(
                m_leaves[static_cast<std::size_t>(i) * m_leaves.size() / static_cast<std::size_t>(n)]);
        return out;
    }

    // A batch file removing the n items.
    std::string batchFile(int n)
    {
        const std::string name = m_folder + "/delete-" + std::to_string(n) + ".txt";
        std::ofstream out(name, std::ios::binary);
        for (const std::string& path : paths(n))
            out << "[\"remove\",\"" << file << "\",\"" << path << "\"]\n";
        m_made.push_back(name);
        return name;
    }

    // Puts the original text back, settled on disk.
    bool restore() const { return SettledFile::write(file, text); }

    std::string source;
    std::string text;
    std::string file;
    int items = 0;

private:
    std::string m_folder;
    std::vector<std::string> m_leaves;
    std::vector<std::string> m_made;
};

DeleteScene& scene()
{
    static DeleteScene instance;
    return instance;
}

// Times the commands of one Delete; the file is restored between runs, outside the timing.
void timeDelete(benchmark::State& state, const std::vector<std::vector<std::string>>& commands)
{
    DeleteScene& files = scene();
    if (files.items != 274) {
        state.SkipWithError(("the file has " + std::to_string(files.items) + " items, not 274").c_str());
        return;
    }
    state.SetLabel(files.source);
    for (auto _ : state) {
        for (const auto& command : commands) {
            if (SpawnedProcess::run(command) != 0) {
                state.SkipWithError("a run failed");
                return;
            }
        }
        state.PauseTiming();
        if (!files.restore())
            state.SkipWithError("the file could not be put back");
        state.ResumeTiming();
    }
}

void BM_DeleteBatch(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    timeDelete(state, {{BRANWICK_PLISTER_TOOL, "batch", scene().batchFile(n)}});
}

void BM_DeletePerCommand(benchmark::State& state)
{
    std::vector<std::vector<std::string>> commands;
    for (const std::string& path : scene().paths(static_cast<int>(state.range(0))))
        commands.push_back({BRANWICK_PLISTER_TOOL, "remove", scene().file, path});
    timeDelete(state, commands);
}

void BM_DeleteFloor(benchmark::State& state)
{
    std::vector<std::string> command = {BRANWICK_DELETE_FLOOR, scene().file};
    for (const std::string& path : scene().paths(static_cast<int>(state.range(0))))
        command.push_back(path);
    timeDelete(state, {command});
}

// The floor of a write that runs the macro plist check first, as plister and every other write must.
void BM_DeleteCheckedFloor(benchmark::State& state)
{
    std::vector<std::string> command = {BRANWICK_DELETE_FLOOR, "--checked", scene().file};
    for (const std::string& path : scene().paths(static_cast<int>(state.range(0))))
        command.push_back(path);
    timeDelete(state, {command});
}

// Medians of several repetitions: flush times on a shared disk vary from run to run.
void deleteSizes(benchmark::internal::Benchmark* bench, int iterations, int repetitions)
{
    bench->Arg(1)->Arg(10)->Arg(50)->Arg(200);
    bench->Iterations(iterations)->Repetitions(repetitions)->ReportAggregatesOnly(true);
    bench->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_DeleteFloor)->Apply([](benchmark::internal::Benchmark* b) { deleteSizes(b, 5, 9); });
BENCHMARK(BM_DeleteCheckedFloor)->Apply([](benchmark::internal::Benchmark* b) { deleteSizes(b, 5, 9); });
BENCHMARK(BM_DeleteBatch)->Apply([](benchmark::internal::Benchmark* b) { deleteSizes(b, 5, 9); });
// A run per row at 200 rows takes seconds: fewer rounds.
BENCHMARK(BM_DeletePerCommand)->Apply([](benchmark::internal::Benchmark* b) { deleteSizes(b, 1, 5); });

} // namespace

BENCHMARK_MAIN();
