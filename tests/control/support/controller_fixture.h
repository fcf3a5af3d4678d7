#pragma once

#include "control/click_dispatcher.h"
#include "control/main_controller.h"
#include "device/virtual_mouse.h"
#include "dispatch/region_table.h"
#include "support/fake_view.h"
#include "support/scratch_dir.h"
#include "support/scripted_command_windows.h"
#include "support/scripted_prompts.h"
#include "system/app_paths.h"
#include "system/clock.h"
#include "system/pointer_settings.h"
#include "text/text_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace bexlan {

// A main controller on the virtual mouse with a fake view, scripted prompts and windows, an
// instant clock, pointer settings kept in a scratch folder, and data and user folders of its
// own. Set the mouse, the prompts and the data folder up first; start() then runs the
// controller's initialisation.
class ControllerTest : public testing::Test {
protected:
    ControllerTest()
        : m_paths(AppPaths::Resolve(m_dir.path() / "data",
                                    PathOverrides{m_dir.path() / "data", m_dir.path() / "user"},
                                    [](std::string_view) { return std::optional<std::string>(); })),
          m_pointer(m_paths.pointerSettingsFile()),
          m_controller(std::make_unique<MainController>(
              MainServices{m_prompts, m_mouse, m_pointer, m_clock, m_paths, nullptr}, m_view,
              m_windows))
    {
        std::filesystem::create_directories(m_paths.factoryProfile().parent_path());
        static_cast<void>(m_paths.ensureWritableDirectories());
    }

    MainController& start()
    {
        m_controller->initialise();
        // What starting showed is no part of what a test does afterwards.
        m_view.invalidated.clear();
        return *m_controller;
    }

    MainController& controller() { return *m_controller; }
    MainWindowState& state() { return m_controller->state(); }
    SettingsRecord& settings() { return state().settings; }
    MacroLibrary& library() { return state().library; }
    const AppPaths& paths() const { return m_paths; }
    std::filesystem::path scratch() const { return m_dir.path(); }

    // DefSet.ini, UTF-16LE with a byte-order mark as profiles are.
    void writeFactoryProfile(std::string_view utf8Text)
    {
        const std::u16string text = Utf8ToUtf16(utf8Text);
        std::ofstream out(m_paths.factoryProfile(), std::ios::binary);
        out.write("\xFF\xFE", 2);
        for (char16_t c : text) {
            const char bytes[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
            out.write(bytes, 2);
        }
    }

    // A click as the window hands it over: the pointer over the region's centre, then the
    // release there.
    void click(int region) { clickAt(region, centreOf(region)); }
    void clickAt(int region, Point at)
    {
        state().HotRegion = region;
        m_controller->pointerAt(region, at);
        m_controller->release(region, at);
    }
    void space() { m_controller->repeatLastClick(); }
    // The action alone, as Space or a menu sends it.
    void dispatch(int region) { m_controller->dispatcher().dispatch(region); }

    static Point centreOf(int region)
    {
        const Rect rect = RegionRect(region);
        return Point{(rect.left + rect.right - 1) / 2, (rect.top + rect.bottom - 1) / 2};
    }

    std::string lastMessage() const
    {
        return m_prompts.messages().empty() ? std::string() : m_prompts.messages().back().text;
    }

    ScratchDir m_dir;
    VirtualMouse m_mouse;
    ScriptedPrompts m_prompts;
    ScriptedCommandWindows m_windows;
    FakeView m_view;
    InstantClock m_clock;
    AppPaths m_paths;
    StoredPointerSettings m_pointer;
    std::unique_ptr<MainController> m_controller;
};

} // namespace bexlan
