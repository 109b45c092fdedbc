// A host started in-process on a temporary program folder, with its dialogs
// answered by the test.
#pragma once

#include "host/host_program.h"
#include "tests/host/host_test_support.h"
#include "host/plugins_page.h"
#include "platform/qov_window.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace host_test {

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QDir::currentPath();
        ASSERT_TRUE(folder_.Valid());
        ASSERT_TRUE(folder_.Write_Database("Databases/default.qvx", "Test Lotto 6/49"));
    }

    void TearDown() override
    {
        Stop();
        QDir::setCurrent(saved_);
    }

    void Start(bool show = true, std::vector<std::unique_ptr<TQOV_Host_Part>> parts = {})
    {
        qov_host::Host_Options options;
        options.Program_Folder = folder_.Path();
        options.Progress_Pause_Ms = 0;
        options.Database_Settle_Ms = settleMs_;
        // A test that brings its own parts looks at those alone.
        options.Centre_Parts = parts.empty();
        host_ = std::make_unique<TQOV_Host>(options, std::move(parts));
        host_->Start(show);
        QCoreApplication::processEvents();
    }

    // Closes what a test left open, even when a module refuses.
    void Stop()
    {
        if (!host_)
            return;
        if (!main()->Closed()) {
            plugins()->UnloadPlugins();
            plugins()->CloseSharedMaps();
        }
        host_.reset();
        QCoreApplication::processEvents();
    }

    std::string addModule(const char* library, const std::string& name, Module_Config config = {})
    {
        if (config.Caption.empty())
            config.Caption = name;
        return folder_.Add_Module(library, name, config);
    }

    TQOV_Main_Page* main() const { return host_->Main(); }
    TQOV_Plugins_Page* plugins() const { return host_->Plugins(); }
    TQOV_Module_Manager* manager() const { return host_->Manager(); }
    WindowHandle appWindow() const { return qov_platform::HandleOf(host_->Application_Window()); }
    QOV_Plugin_Data_Framework* entryOf(qov_host::Plugin_Entry_List& list, int i)
    {
        return list.InRange(i) ? qov_host::Find_Entry(plugins()->Groups(), list[i]) : nullptr;
    }
    std::vector<std::string> events(const std::string& caption) const { return folder_.Events(caption); }
    // Opens the tool-bar module of that caption, as its button does, and
    // gives its window; none when no button has that caption.
    QWidget* openButtonModule(const std::string& Caption)
    {
        qov_host::Plugin_Entry_List& buttons = plugins()->Button_List();
        for (int32_t i = 0; i < buttons.Length(); ++i) {
            QOV_Plugin_Data_Framework* entry = entryOf(buttons, i);
            if (entry && entry->Caption.Str() == Caption) {
                manager()->Run_Entry(buttons[i]);
                pump();
                return qov_platform::WidgetOf(entry->Window);
            }
        }
        return nullptr;
    }
    static void pump()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    Program_Folder folder_;
    // How long the open database must stand after another program wrote it.
    int settleMs_ = qov_host::Host_Options{}.Database_Settle_Ms;
    Dialog_Answerer answers_;
    std::unique_ptr<TQOV_Host> host_;
    QString saved_;
};

} // namespace host_test
