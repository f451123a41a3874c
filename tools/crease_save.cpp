// crease-save: shows a save file as JSON and writes one from JSON, for players and modders.
//   crease-save dump FILE                               one line of JSON; exit 1 if damaged
//   crease-save write config|stars|mobile JSONFILE OUT  writes OUT from JSON as dump gives it
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "state/save_file.hpp"
#include "state/save_json.hpp"
#include "state/save_records.hpp"

namespace {

using namespace crease;

// Fails where the game's load would fail for a file of this record's class.
template <class Record>
bool checkIfRecord(const NrbfObject& object, std::string_view file) {
    if (object.className != Record::className) return false;
    Record r;
    fromNrbf(object, file, r);
    return true;
}

int dump(const std::string& file) {
    auto bytes = readFileIfExists(file);
    if (!bytes) throw std::runtime_error("'" + file + "': no such file");
    const NrbfObject object = readNrbf(*bytes, file);
    checkIfRecord<ConfigRecord>(object, file) || checkIfRecord<StarsDataRecord>(object, file) ||
        checkIfRecord<MobileDataRecord>(object, file);
    std::cout << nrbfToJson(object).dump() << '\n';
    return 0;
}

template <class Record>
int write(const std::string& jsonFile, const std::string& out) {
    std::ifstream in(jsonFile);
    if (!in) throw std::runtime_error("cannot open '" + jsonFile + "'");
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("'" + jsonFile + "': " + e.what());
    }
    Record record;
    try {
        fromJson(j, record);
    } catch (const std::exception& e) {
        throw std::runtime_error("'" + jsonFile + "': " + e.what());
    }
    writeFileAtomically(out, encodeSaveRecord(record));
    return 0;
}

int usage() {
    std::cerr << "usage: crease-save dump FILE\n"
                 "       crease-save write config|stars|mobile JSONFILE OUT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string_view command = argc > 1 ? argv[1] : "";
        if (command == "dump" && argc == 3) return dump(argv[2]);
        if (command == "write" && argc == 5) {
            const std::string_view kind = argv[2];
            if (kind == "config") return write<ConfigRecord>(argv[3], argv[4]);
            if (kind == "stars") return write<StarsDataRecord>(argv[3], argv[4]);
            if (kind == "mobile") return write<MobileDataRecord>(argv[3], argv[4]);
        }
        return usage();
    } catch (const std::exception& e) {
        std::cerr << "crease-save: " << e.what() << '\n';
        return 1;
    }
}
