/*
 * Builds a runtime around an empty scene for each test and offers short ways to add objects and
 * probes and to step frames. SetUp clears process-wide state and redirects the log before the
 * runtime exists, so lines logged during its construction are captured as well. Derived fixtures
 * call this SetUp before they touch runtime.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/log.hpp"
#include "platform/base/process_state.hpp"
#include "platform/objects/runtime.hpp"
#include "support/probe.hpp"

namespace crease::test {

// A fresh process's state, a runtime over a fixture folder and the log lines it wrote.
class RuntimeFixture : public ::testing::Test {
protected:
    explicit RuntimeFixture(std::string assets = CREASE_TEST_FIXTURES "/platform/fixtures",
                            std::vector<BuildList::Entry> scenes = {})
        : assets_(std::move(assets)), scenes_(std::move(scenes)) {}

    void SetUp() override {
        ProcessState::resetAll();
        Log::resetErrorCount();
        Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
        Probe::journal.clear();
        runtime = std::make_unique<Runtime>(assets_, BuildList(scenes_));
        runtime->setActiveScene(std::make_unique<Scene>("Test", 0));
    }
    void TearDown() override {
        // The runtime goes first so that anything it logs while being destroyed still reaches
        // logLines. The sink holds this fixture's address and must be removed before the fixture
        // dies.
        runtime.reset();
        Log::setSink({});
    }

    GameObject& object(const std::string& name, GameObject* parent = nullptr) {
        return runtime->createObject(name, parent);
    }
    Probe& probe(GameObject& o, const std::string& label) {
        auto p = std::make_unique<Probe>();
        p->label = label;  // before the created hook runs
        return static_cast<Probe&>(o.attachComponent(std::move(p)));
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) runtime->frame(dt);
    }
    // Frames until `done` holds, at most `limit`; whether it came.
    template <class F>
    bool within(int limit, F done) {
        // The condition is tested before each frame and once more after the last, so a limit of 3
        // runs at most 3 frames and makes up to 4 tests. A limit of 0 only tests.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    std::unique_ptr<Runtime> runtime;
    std::vector<std::string> logLines;

private:
    std::string assets_;
    std::vector<BuildList::Entry> scenes_;
};

}  // namespace crease::test
