/*
 * Stores level results as tab-separated rows, reads them back from a folder and turns them into
 * figures and a plot. writeRows and readRows share one column order, so a change to it has to be
 * made in both and in kHeader. plotCurve and summary work on rows in memory and group them by
 * world, a block of 50 levels. Both take the seconds of each row as they are, whether the level
 * was won or not.
 */
#include "Report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Spawn.h"

namespace levelcheck {

namespace fs = std::filesystem;

namespace {

// Ten names, matching the ten cells that readRows demands; on reading, this line is skipped and
// not compared.
const char* const kHeader =
    "level\tscene\ttype\tbricks\twon\tseed\tseconds\tstars\tlives_lost\ttries";

// Levels 1 to 50 give 1, and 51 gives 2, since (51 - 1) / 50 + 1 is 2. Levels are expected to
// start at 1.
int world(int level) {
    return (level - 1) / 50 + 1;
}

// The plot script filters on these numbers, so they must stay in step with its $4 tests. Any other
// text, the empty one included, counts as a brick level.
int typeIndex(const std::string& type) {
    return type == "Switch" ? 1 : type == "Diamonds" ? 2 : type == "Boss" ? 3 : 0;
}

// Takes its own copy because it sorts. With an even count it averages the middle two: 10, 20, 40,
// 80 gives 30.
double median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string fixed(double v, int digits = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

// The error text has no column, so it is lost once rows go through a file.
void writeRows(const std::vector<LevelRow>& rows, const std::string& file) {
    std::ofstream out(file);
    out << kHeader << "\n";
    for (const auto& r : rows) {
        out << r.level << "\t" << r.scene << "\t" << r.type << "\t" << r.bricks << "\t"
            << (r.won ? 1 : 0) << "\t" << r.seed << "\t" << fixed(r.seconds, 2) << "\t" << r.stars
            << "\t" << r.livesLost << "\t" << r.tries << "\n";
    }
}

std::vector<LevelRow> readRows(const std::string& folder) {
    std::vector<LevelRow> rows;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(folder)) {
        // rfind at position 0 tests only for a prefix, so block1.tsv is read while report.tsv in
        // the same folder is not.
        if (e.path().extension() == ".tsv" && e.path().filename().string().rfind("block", 0) == 0) {
            files.push_back(e.path());
        }
    }
    // Directory order is unspecified; sorting makes it repeatable which bad line is reported
    // first.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // The number counts blank lines too, so the error below names the true line in the
            // file.
            if (++number == 1 || line.empty()) {
                continue;
            }
            std::vector<std::string> cells;
            std::stringstream ss(line);
            std::string cell;
            while (std::getline(ss, cell, '\t')) {
                cells.push_back(cell);
            }
            // An empty type still makes a cell between two tabs, so such a row keeps its ten
            // columns.
            if (cells.size() != 10) {
                throw std::runtime_error(f.string() + ":" + std::to_string(number) +
                                         ": expected 10 columns, found " +
                                         std::to_string(cells.size()));
            }
            LevelRow r;
            r.level = std::stoi(cells[0]);
            r.scene = cells[1];
            r.type = cells[2];
            r.bricks = std::stoi(cells[3]);
            r.won = cells[4] == "1";
            r.seed = std::stoi(cells[5]);
            r.seconds = std::stod(cells[6]);
            r.stars = std::stoi(cells[7]);
            r.livesLost = std::stoi(cells[8]);
            r.tries = std::stoi(cells[9]);
            rows.push_back(r);
        }
    }
    // Files may hold any mix of levels, so the order is set here over all of them. Rows with the
    // same level are all kept, in no set order.
    std::sort(rows.begin(), rows.end(),
              [](const LevelRow& a, const LevelRow& b) { return a.level < b.level; });
    return rows;
}

bool plotCurve(const std::vector<LevelRow>& rows, const std::string& gnuplot,
               const std::string& png) {
    // The working files go in the picture's folder, which has to exist already.
    const fs::path dir = fs::path(png).parent_path();
    const std::string levels = (dir / "curve-levels.dat").string();
    const std::string worlds = (dir / "curve-worlds.dat").string();
    {
        // The enclosing block closes the stream, so the data is written out before gnuplot reads
        // it.
        std::ofstream out(levels);
        for (const auto& r : rows) {
            out << r.level << " " << fixed(r.seconds, 2) << " " << r.livesLost << " "
                << typeIndex(r.type) << "\n";
        }
    }
    std::map<int, std::vector<const LevelRow*>> byWorld;
    for (const auto& r : rows) {
        // These pointers stay valid because rows does not change while the map lives.
        byWorld[world(r.level)].push_back(&r);
    }
    {
        std::ofstream out(worlds);
        for (const auto& [w, list] : byWorld) {
            std::vector<double> secs;
            double lost = 0;
            for (const LevelRow* r : list) {
                secs.push_back(r->seconds);
                lost += r->livesLost;
            }
            // The second column is the world's first level, where its line starts: world 3 gives
            // 101. The list is never empty, since a world enters the map only with a row.
            out << w << " " << (w - 1) * 50 + 1 << " " << fixed(median(secs), 2) << " "
                << fixed(lost / static_cast<double>(list.size()), 3) << "\n";
        }
    }
    const std::string script = (dir / "curve.gnuplot").string();
    {
        // One data file serves four point styles: a test such as ($4==1 ? $2 : 1/0) makes the
        // value undefined for other types, and gnuplot leaves those points out. The vectors run 49
        // levels to the right from a world's first level, so world 2 spans 51 to 100.
        std::ofstream out(script);
        out << "set terminal pngcairo size 1600,1000 font 'DejaVu Sans,11'\n"
            << "set output '" << png << "'\n"
            << "set multiplot layout 2,1 title 'Difficulty curve: the auto-player on every level "
               "(first winning seed of three)'\n"
            << "set xrange [0:501]\nset grid ytics\nset key top left opaque\n"
            << "do for [w=1:9] { set arrow from w*50+0.5, graph 0 to w*50+0.5, graph 1 nohead lc "
               "rgb '#bbbbbb' }\n"
            << "set arrow from 0,60 to 501,60 nohead dt 2 lc rgb '#40a040'\n"
            << "set arrow from 0,180 to 501,180 nohead dt 2 lc rgb '#40a040'\n"
            << "set ylabel 'game seconds to win'\n"
            << "plot '" << levels
            << "' using 1:($4==0 ? $2 : 1/0) with points pt 7 ps 0.5 lc rgb '#3070c0' title "
               "'brick level', \\\n"
            << "  '' using 1:($4==1 ? $2 : 1/0) with points pt 5 ps 0.8 lc rgb '#20a060' title "
               "'switch level', \\\n"
            << "  '' using 1:($4==2 ? $2 : 1/0) with points pt 13 ps 0.9 lc rgb '#9040c0' title "
               "'diamond level', \\\n"
            << "  '' using 1:($4==3 ? $2 : 1/0) with points pt 9 ps 2 lc rgb '#d02020' title "
               "'boss level', \\\n"
            << "  '" << worlds
            << "' using 2:3:(49):(0) with vectors nohead lw 3 lc rgb '#f08000' title 'world "
               "median'\n"
            << "unset arrow\n"
            << "do for [w=1:9] { set arrow from w*50+0.5, graph 0 to w*50+0.5, graph 1 nohead lc "
               "rgb '#bbbbbb' }\n"
            << "set ylabel 'lives lost'\nset xlabel 'level (ten worlds of 50)'\n"
            << "set yrange [0:2.2]\n"
            << "plot '" << levels
            << "' using 1:3 with impulses lw 2 lc rgb '#3070c0' title 'lives lost', \\\n"
            << "  '' using 1:($4==3 ? $3 : 1/0) with points pt 9 ps 1.5 lc rgb '#d02020' title "
               "'boss level', \\\n"
            << "  '" << worlds
            << "' using 2:4:(49):(0) with vectors nohead lw 3 lc rgb '#f08000' title 'world mean'\n"
            << "unset multiplot\n";
    }
    int status = 0;
    capture({gnuplot, script}, status);
    // Success needs both a zero status and the picture.
    return status == 0 && fs::exists(png);
}

// The first line covers the whole set and each later line one world, in ascending order because
// the maps are ordered. With no rows only the first line is returned, with medians of 0.
std::vector<std::string> summary(const std::vector<LevelRow>& rows) {
    std::vector<std::string> out;
    std::vector<double> all;
    std::map<int, std::vector<double>> secs;
    std::map<int, int> lost;
    std::vector<double> bosses;
    for (const auto& r : rows) {
        all.push_back(r.seconds);
        secs[world(r.level)].push_back(r.seconds);
        lost[world(r.level)] += r.livesLost;
        if (r.type == "Boss") {
            bosses.push_back(r.seconds);
        }
    }
    out.push_back("levels: " + std::to_string(rows.size()) + ", median " + fixed(median(all)) +
                  " game seconds, boss levels " + std::to_string(bosses.size()) + " (median " +
                  fixed(median(bosses)) + ")");
    for (const auto& [w, list] : secs) {
        // max_element can be dereferenced without a test because a world in the map has at least
        // one time.
        out.push_back("world " + std::to_string(w) + ": median " + fixed(median(list)) +
                      " s, slowest " + fixed(*std::max_element(list.begin(), list.end())) +
                      " s, lives lost " + std::to_string(lost[w]));
    }
    return out;
}

}  // namespace levelcheck
