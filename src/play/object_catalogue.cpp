// Lookups on the object catalogue and the damage-band sprite choice.
#include "play/object_catalogue.h"

#include "frame/game.h"

#include <cmath>
#include <utility>

namespace nf {

namespace {

// The table is const here, so the lookups only read. A value stored under the key that is not
// itself a table counts as missing, so callers can index the record without checking its kind.
const DataValue* namedRecord(const DataValue& table, std::string_view map, std::string_view key) {
    const DataValue& record = table[map][key];
    return record.isTable() ? &record : nullptr;
}

// One shared nil that outlives each call, so the lookups below can return a reference even when
// there is nothing to refer to.
const DataValue& nil() {
    static const DataValue none;
    return none;
}

} // namespace

const DataValue* findBlockDefinition(const Game& game, std::string_view definition) {
    return namedRecord(game.data.blockTable, "blocks", definition);
}

// The object factory needs this overload to write material values into the record. Each step may
// find nothing, so a catalogue that holds no blocks gives nullptr.
DataValue* findBlockDefinition(Game& game, std::string_view definition) {
    // Found without operator[], which would add the entries it looks for.
    DataTable* top = game.data.blockTable.asTable();
    DataValue* blocks = top ? top->find("blocks") : nullptr;
    DataTable* table = blocks ? blocks->asTable() : nullptr;
    DataValue* record = table ? table->find(definition) : nullptr;
    return record && record->isTable() ? record : nullptr;
}

const DataValue* findMaterial(const Game& game, std::string_view material) {
    return namedRecord(game.data.blockTable, "materials", material);
}

const DataValue* findTheme(const Game& game, std::string_view theme) {
    const DataValue* record = namedRecord(game.data.blockTable, "themes", theme);
    // A theme is told from other entries of the same map by its numeric index, so an entry without
    // one is reported as not found.
    return record && (*record)["index"].isNumber() ? record : nullptr;
}

std::string objectCatalogueProblem(const Game& game) {
    if (const DataTable* blocks = game.data.blockTable["blocks"].asTable()) {
        // One definition that is a table is enough; entries of another kind do not count as block
        // definitions.
        for (const auto& [name, definition] : blocks->named()) {
            if (definition.isTable()) {
                return {};
            }
        }
    }
    return "the object catalogue scripts/blocks.tbl could not be read or holds no block definitions";
}

const DataValue& getObjectDefinition(const Game& game, std::string_view objectName) {
    auto it = game.play.objects.world.find(objectName);
    if (it == game.play.objects.world.end()) {
        return nil();
    }
    return getObjectDefinition(game, it->second);
}

const DataValue& getObjectDefinition(const Game& game, const WorldObject& object) {
    const DataValue* definition = findBlockDefinition(game, object.definition);
    return definition ? *definition : nil();
}

DamageSprites getDamageSprite(Game& game, const WorldObject& object) {
    if (object.definition.empty()) {
        return {object.sprite, object.sprite, object.sprite};
    }
    return getDamageSprite(game, object, getObjectDefinition(std::as_const(game), object));
}

DamageSprites getDamageSprite(Game& game, const WorldObject& object, const DataValue& definition) {
    const auto unchanged = [&] { return DamageSprites{object.sprite, object.sprite, object.sprite}; };
    if (object.definition.empty() || !definition.isTable()) {
        return unchanged();
    }
    const DataTable* bands = definition["damageSprites"].asTable();
    const std::optional<double> full = definition["strength"].number();
    // Without a finite, nonzero full strength the percentage below would be meaningless or a
    // division by zero, so the body keeps the sprite it has.
    if (!bands || !full || !std::isfinite(*full) || *full == 0 || !std::isfinite(object.strength)) {
        return unchanged();
    }
    // A strength of 30 out of 40 gives 75 percent. A band from 50 to 75 takes it and one from 75
    // to 100 does not, since the lower bound is excluded; bands that share a bound therefore never
    // both match. At 0 percent a band whose min is 0 does not match either.
    const double percent = object.strength / *full * 100;
    // The first matching band in table order wins, and a band lacking its sprite or either bound
    // is passed over.
    for (const auto& [key, band] : bands->named()) {
        const std::string* sprite = band["sprite"].string();
        const std::optional<double> min = band["min"].number();
        const std::optional<double> max = band["max"].number();
        if (!sprite || !min || !max || !(*min < percent && percent <= *max)) {
            continue;
        }
        // Most bodies already show their band, every one of them as a level loads.
        if (object.sprite != *sprite) {
            game.services.physics->setSprite(object.name, *sprite);
        }
        // A band without its own blink or smile sprite uses its plain sprite for them, so the
        // three stay in the same damage state.
        const std::string* blink = band["blinkSprite"].string();
        const std::string* smile = band["smileSprite"].string();
        return {*sprite, blink ? *blink : *sprite, smile ? *smile : *sprite};
    }
    return unchanged();
}

} // namespace nf
