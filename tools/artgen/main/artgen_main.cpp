// quorvel-artgen: draws the block and interface atlases.
//
//   quorvel-artgen --out DIR [--templates FILE] [--sheets DIR]
//
// Writes DIR/Block.png, DIR/Block.json, DIR/UI.png and DIR/UI.json, and the
// program's icon DIR/Icon.png (tools/artgen/icon.h). With
// --templates it first checks that every sprite the object templates name,
// and every name behaviours switch to, is drawn; a missing name fails the
// build. --sheets also writes review pictures: contact sheets of both
// atlases (BlockSheet.png, UISheet.png), blocks and spikes in every classic
// palette (Palettes.png) and, with --templates, every template as the game
// composes it (Templates.png).

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tools/artgen/atlas.h"
#include "tools/artgen/icon.h"
#include "tools/artgen/png.h"
#include "tools/artgen/preview.h"
#include "tools/artgen/sprite_names.h"
#include "tools/artgen/sprite_sets.h"

namespace {

// The set gives the lookup form MissingNames takes. It also merges repeated names, which are left
// for BuildAtlas to reject.
std::set<std::string> Names(const std::vector<qv::art::SpriteDef>& defs) {
  std::set<std::string> out;
  for (const auto& d : defs) out.insert(d.name);
  return out;
}

// Prints every missing name rather than stopping at the first, so one run shows the whole list.
// Returns true when nothing is missing.
bool Report(const char* atlas, const std::vector<std::string>& missing) {
  for (const std::string& n : missing) std::cerr << "quorvel-artgen: " << atlas << " atlas lacks sprite \"" << n << "\"\n";
  return missing.empty();
}

bool WriteAtlas(const qv::art::Atlas& atlas, const std::filesystem::path& dir, const std::string& name) {
  // The same string names the file on disk and goes into the index, so the two agree. It carries
  // no directory, which keeps the pair movable together.
  std::string image = name + ".png";
  if (!qv::art::WriteFile((dir / image).string(), qv::art::EncodePng(atlas.image))) return false;
  std::ofstream index(dir / (name + ".json"), std::ios::trunc);
  index << qv::art::AtlasIndexJson(atlas, image);
  return static_cast<bool>(index);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::filesystem::path templates;
  std::filesystem::path sheets;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given as the last word has no value and falls through to the usage message. A
    // repeated option keeps its last value. Status 2 means a bad command line, 1 a failed run.
    if (i + 1 < argc && arg == "--out") {
      out = argv[++i];
    } else if (i + 1 < argc && arg == "--templates") {
      templates = argv[++i];
    } else if (i + 1 < argc && arg == "--sheets") {
      sheets = argv[++i];
    } else {
      std::cerr << "usage: quorvel-artgen --out DIR [--templates FILE] [--sheets DIR]\n";
      return 2;
    }
  }
  if (out.empty()) {
    std::cerr << "quorvel-artgen: --out is required\n";
    return 2;
  }

  std::vector<qv::art::SpriteDef> block = qv::art::BlockAtlasSprites();
  std::vector<qv::art::SpriteDef> ui = qv::art::UiAtlasSprites();
  std::set<std::string> blockNames = Names(block);
  nlohmann::json templateDoc;
  // The result is only remembered here, so the later checks still run and report their own names.
  bool ok = Report("block", qv::art::MissingNames(blockNames, qv::art::RuntimeBlockSpriteNames()));
  // Report stands on the left of && so that it runs, and prints, even when ok is already false.
  ok = Report("interface", qv::art::MissingNames(Names(ui), qv::art::RequiredUiSpriteNames())) && ok;
  if (!templates.empty()) {
    std::ifstream in(templates);
    if (!in) {
      std::cerr << "quorvel-artgen: cannot read " << templates << "\n";
      return 1;
    }
    // With exceptions turned off, a syntax error yields a discarded value, tested next, instead of
    // a throw.
    templateDoc = nlohmann::json::parse(in, nullptr, false);
    if (templateDoc.is_discarded()) {
      std::cerr << "quorvel-artgen: " << templates << " is not JSON\n";
      return 1;
    }
    std::set<std::string> used = qv::art::TemplateSpriteNames(templateDoc);
    ok = Report("block", qv::art::MissingNames(blockNames, {used.begin(), used.end()})) && ok;
  }

  // Catches what BuildAtlas throws on a repeated name or an oversized sprite, as well as directory
  // errors and JSON type errors from the template preview, and turns them into a message and
  // status 1.
  try {
    std::filesystem::create_directories(out);
    // Both atlases are built before either is written, so a sprite list that fails to pack leaves
    // the existing files untouched.
    qv::art::Atlas blockAtlas = qv::art::BuildAtlas(block, 1024);
    qv::art::Atlas uiAtlas = qv::art::BuildAtlas(ui, 1024);
    if (!WriteAtlas(blockAtlas, out, "Block") || !WriteAtlas(uiAtlas, out, "UI")) {
      std::cerr << "quorvel-artgen: cannot write into " << out << "\n";
      return 1;
    }
    if (!qv::art::WriteFile((out / "Icon.png").string(), qv::art::EncodePng(qv::art::DrawIcon()))) {
      std::cerr << "quorvel-artgen: cannot write the icon into " << out << "\n";
      return 1;
    }
    if (!sheets.empty()) {
      std::filesystem::create_directories(sheets);
      qv::art::WriteFile((sheets / "BlockSheet.png").string(),
                         qv::art::EncodePng(qv::art::ContactSheet(blockAtlas, 72, 16)));
      qv::art::WriteFile((sheets / "UISheet.png").string(), qv::art::EncodePng(qv::art::ContactSheet(uiAtlas, 136, 10)));
      qv::art::WriteFile((sheets / "Palettes.png").string(),
                         qv::art::EncodePng(qv::art::PalettePreview(blockAtlas, 64)));
      // Without --templates the document is still null, so this picture is skipped.
      if (templateDoc.is_object())
        qv::art::WriteFile((sheets / "Templates.png").string(),
                           qv::art::EncodePng(qv::art::TemplatePreview(blockAtlas, templateDoc, 96, 12)));
    }
    // Missing names fail the run only here, after the files and sheets are written, so the art can
    // still be looked at while the exit status stops the build.
    if (!ok) return 1;
    std::cout << "quorvel-artgen: " << blockAtlas.sprites.size() << " block sprites (" << blockAtlas.image.width << "x"
              << blockAtlas.image.height << "), " << uiAtlas.sprites.size() << " interface sprites ("
              << uiAtlas.image.width << "x" << uiAtlas.image.height << ")\n";
  } catch (const std::exception& e) {
    std::cerr << "quorvel-artgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
