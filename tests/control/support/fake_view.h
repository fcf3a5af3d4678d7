#pragma once

#include "control/main_view.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bexlan {

// A main window that only remembers what it was asked to do.
class FakeView : public MainView {
public:
    void invalidateRegion(int region) override { invalidated.push_back(region); }
    void invalidateAll() override { ++wholeRepaints; }
    std::string nameText() const override { return name; }
    void setNameText(std::string_view text) override
    {
        name = text;
        typed = false;
    }
    bool nameTyped() const override { return typed; }
    // The user types `text` over the entry.
    void type(std::string_view text)
    {
        name = text;
        typed = true;
    }
    void showPageControls(Page page) override { pages.push_back(page); }
    void showLanguage(Language language) override { languages.push_back(language); }
    void minimise() override { ++minimised; }
    void end(WindowEnd how) override { ends.push_back(how); }
    void setBusy(bool busy) override
    {
        busyChanges.push_back(busy);
        busyNow = busy;
    }
    void watchMouseArrivals(std::unique_ptr<DeviceEventSource> source) override
    {
        ++watches;
        arrivals = std::move(source);
    }

    // The regions asked for since the last call, each once.
    std::set<int> takeInvalidated()
    {
        std::set<int> regions(invalidated.begin(), invalidated.end());
        invalidated.clear();
        return regions;
    }
    // Whether the name entry shows, after the pages asked for so far.
    bool nameEntryShown() const { return !pages.empty() && pages.back() != Page::Basic; }

    std::vector<int> invalidated;
    int wholeRepaints = 0;
    std::string name;
    bool typed = false;
    std::vector<Page> pages;
    std::vector<Language> languages;
    int minimised = 0;
    std::vector<WindowEnd> ends;
    std::vector<bool> busyChanges;
    bool busyNow = false;
    int watches = 0;
    std::unique_ptr<DeviceEventSource> arrivals;
};

} // namespace bexlan
