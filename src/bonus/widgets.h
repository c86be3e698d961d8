// The widget layer of four bonus screens (the two pictures, the drum sequencer, the bird
// keyboard): a page holds named items in a draw order; sprite items draw themselves, scaled,
// turned or fitted to the screen, and answer hit tests for touch points.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nf {

struct Game;
class Page;

// A hit rectangle in screen pixels, edges included; yTop is the smaller y.
struct ClickArea {
    double xLeft = 0;
    double xRight = 0;
    double yTop = 0;
    double yBot = 0;
};

class Item {
public:
    virtual ~Item() = default;

    // Inside the box of size w by h from (x, y), edges included; false without a size.
    virtual bool checkBounds(Game& game, double px, double py);
    virtual void draw(Game& game) {}
    // What the page gives an item as it is inserted.
    virtual void takeDefaults(Game& game, const Page& page) {}

    double x = 0;
    double y = 0;
    // False: neither drawn nor hit.
    bool visible = true;
    // False: drawn but never hit.
    bool selectable = true;
    // Acts on the release of the primary button instead of its press (getClickedItem).
    bool activateOnRelease = false;
    std::optional<double> w;
    std::optional<double> h;
};

class SpriteItem : public Item {
public:
    SpriteItem() = default;
    SpriteItem(std::string spriteKey, double px, double py);

    bool checkBounds(Game& game, double px, double py) override;
    void draw(Game& game) override;
    void takeDefaults(Game& game, const Page& page) override;

    std::string sprite;
    // Absent: the page's; "" finds the key in every loaded sheet.
    std::optional<std::string> sheet;
    // Drawn through the drawing transform, by the fields below.
    bool renderState = false;
    double xs = 1;
    double ys = 1;
    double angle = 0;
    // Where it turns, in the sprite's own pixels from its top-left corner.
    double pivotX = 0;
    double pivotY = 0;
    // At insertion the turning point becomes the sprite's own pivot.
    bool useSpritePivot = false;
    // Covers the screen (backgrounds).
    bool drawToScreenSize = false;
    // Replaces the sprite's box in the hit test, whatever the scale or angle.
    std::optional<ClickArea> clickArea;
    // Replaces xs and ys in the hit test, not in drawing.
    std::optional<double> scale;
};

class TextItem : public Item {
public:
    void draw(Game& game) override;
    void takeDefaults(Game& game, const Page& page) override;

    // A text key of `group`, or a literal drawn as it is.
    std::string text;
    std::string group = "TEXTS_BASIC";
    std::string font;
    std::string hanchor = "HCENTER";
    std::string vanchor = "VCENTER";
    // Absent: the screen's width.
    std::optional<double> textBoxSize;
};

class Page {
public:
    explicit Page(std::string pageName = {}, std::string defaultSheet = {});
    virtual ~Page() = default;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Fills the item's defaults and stores it under the name, drawn last or, with `before`, just
    // beneath that item. Before a name the page lacks, nothing is stored: the result is null.
    template <class T>
    T* insertItem(Game& game, const std::string& itemName, std::unique_ptr<T> item,
                  std::string_view before = {}) {
        T* stored = item.get();
        return storeItem(game, itemName, std::move(item), before) ? stored : nullptr;
    }
    void removeItem(std::string_view itemName);
    void setItemDefaults(Game& game, Item& item) const;
    // Place in the draw order, from 1; absent for a name the page lacks.
    std::optional<int> getIndexOfItem(std::string_view itemName) const;
    // The names of the visible, selectable items under the touches, absent (not an empty list)
    // when there are none. A name is left out only when it repeats the first one found, so with
    // several items under several touches one can be listed twice.
    std::optional<std::vector<std::string>> getActivatedItems(Game& game) const;
    // A visible, selectable item under the pointer pressed this frame (released, for an item
    // that acts on release); null for none.
    Item* getClickedItem(Game& game) const;
    // The visible items in draw order.
    void draw(Game& game) const;
    Item* item(std::string_view itemName) const;

    std::map<std::string, std::unique_ptr<Item>, std::less<>> items;
    std::vector<std::string> order;
    std::string name;
    // Given to sprite items inserted without one.
    std::string sheet;
    // Given to text items inserted without one.
    std::string font;

private:
    bool storeItem(Game& game, const std::string& itemName, std::unique_ptr<Item> item,
                   std::string_view before);
};

} // namespace nf
