// GameConfig's load of a downloaded configuration against libxml2's parse of
// the same document alone.
#include <benchmark/benchmark.h>

#include <string>

#include "core/config/GameConfig.h"
#include "core/config/XmlUtil.h"

namespace {

// A configuration of the size the hall downloads, every attribute present.
std::string document() {
    // The text comes from literals and loop counters alone, so both benchmarks parse identical
    // bytes and their times can be compared. It is built by plain joining with no escaping, so a
    // value added here must not contain quotes, ampersands or angle brackets.
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<webs>\n";
    auto n = [](int v) { return std::to_string(v); };
    for (int i = 0; i < 12; ++i)
        x += "<web webkey=\"key" + n(i) + "\" weburl=\"http://web" + n(i) + ".example/path/to/page\"/>\n";
    x += "</webs>\n<regions>\n";
    for (int i = 0; i < 8; ++i)
        x += "<region senceid=\"" + n(i) + "\" normalpic=\"region" + n(i) + ".png\" touchpic=\"region" + n(i) +
             "t.png\" spacey=\"12\" sencetype=\"" + n(i % 3) + "\"/>\n";
    x += "</regions>\n";
    // Five channels, 1000 to 1004, with twelve goods each make sixty good elements.
    for (int c = 0; c < 5; ++c) {
        x += "<goods channel=\"" + n(1000 + c) + "\">\n";
        for (int i = 0; i < 12; ++i)
            x += "<good goodid=\"" + n(i) + "\" goodname=\"Coins " + n(i) + "\" gooddesc=\"a bag of coins\" goodpic=\"g" +
                 n(i) + ".png\" goodmoney=\"6.5\" coin=\"60000\" goodtype=\"1\" flag=\"0\" onoff=\"1\"/>\n";
        x += "</goods>\n";
    }
    x += "<scenes>\n";
    for (int i = 0; i < 10; ++i)
        x += "<table scenetype=\"" + n(i) + "\" multyuser=\"0\" goldup=\"-1\" goldlower=\"1000\" pointup=\"5\" "
             "pointlower=\"0\" pourcoinup=\"100\" pourcoinlower=\"10\" ticket=\"50\" desc=\"Room " + n(i) +
             "\" peopleup=\"4\" peoplelower=\"2\" skin=\"1\" flag=\"0\" goodid=\"11\" goodcount=\"1\"/>\n";
    x += "</scenes>\n<servers>\n";
    for (int i = 0; i < 20; ++i)
        x += "<server serverid=\"" + n(i) + "\" servername=\"Server " + n(i) + "\" serverip=\"10.0.0." + n(i) +
             "\" serverport=\"" + n(9000 + i) + "\"/>\n";
    x += "</servers>\n<givecoins>\n<protect lowcoin=\"500\" givecoin=\"1000\" count=\"3\"/>\n<logincoins>";
    // Days run from 1 to 7, so this loop starts at 1 and includes its upper bound.
    for (int i = 1; i <= 7; ++i) x += "<logincoin day=\"" + n(i) + "\" coin=\"100\" fare=\"0\"/>";
    x += "</logincoins>\n<playcoins>";
    for (int s = 0; s < 5; ++s) {
        x += "<playcoin senceid=\"" + n(s) + "\">";
        // The play counts step by five: 0, 5, 10 and 15 for each of the five scenes.
        for (int i = 0; i < 4; ++i) x += "<give playcount=\"" + n(5 * i) + "\" coin=\"50\" fare=\"0\"/>";
        x += "</playcoin>";
    }
    x += "</playcoins>\n<timecoins>";
    // Times step by 600, from 0 to 3000.
    for (int i = 0; i < 6; ++i) x += "<timecoin time=\"" + n(600 * i) + "\" coin=\"30\" fare=\"0\"/>";
    x += "</timecoins>\n</givecoins>\n<resources>\n";
    for (int i = 0; i < 10; ++i) x += "<resource module=\"module" + n(i) + "\" resversion=\"" + n(i) + "\"/>\n";
    x += "</resources>\n<vips>\n";
    for (int i = 0; i < 10; ++i)
        x += "<vip level=\"" + n(i) + "\" toprecharge=\"" + n(10 * i) + "\" givecoin=\"100\" goodid=\"51\"/>\n";
    // Channel 1003 is also one of the five goods channels above, so the document holds both lists
    // for it.
    x += "</vips>\n<mysshop channel=\"1003\">\n";
    for (int i = 0; i < 8; ++i)
        x += "<good goodid=\"" + n(i) + "\" goodname=\"Secret\" preprice=\"12.5\" price=\"6.25\" desc=\"half\" "
             "goodpic=\"s.png\" coin=\"9\" goodtype=\"1\" flag=\"0\" onoff=\"1\"/>\n";
    x += "</mysshop>\n<switchs>\n";
    // Values alternate with the index: even switches get 0, odd ones 1.
    for (int i = 0; i < 20; ++i) x += "<switch key=\"switch" + n(i) + "\" value=\"" + n(i % 2) + "\"/>\n";
    x += "</switchs>\n</root>\n";
    return x;
}

// The document is built before the loop and stays out of the timing. One GameConfig serves all
// iterations, so from the second pass on the load runs on an object that has already been through
// a parse.
void BM_GameConfigLoad(benchmark::State& state) {
    const std::string doc = document();
    GameConfig cfg;
    for (auto _ : state) benchmark::DoNotOptimize(cfg.parseGameConfig(doc.data(), doc.size()));
}
// The summary keeps the fastest of the five repetitions and finds it by this function's name, so a
// rename has to be made in printTable too.
BENCHMARK(BM_GameConfigLoad)->Repetitions(5);

void BM_Libxml2Parse(benchmark::State& state) {
    const std::string doc = document();
    // The parsed document is local to the loop body, so its destruction is timed along with the
    // parse. DoNotOptimize keeps the result in use, so the compiler cannot drop the work as dead.
    for (auto _ : state) {
        xmlutil::Doc parsed = xmlutil::parse(doc.data(), doc.size());
        benchmark::DoNotOptimize(parsed.get());
    }
}
BENCHMARK(BM_Libxml2Parse)->Repetitions(5);

}  // namespace
