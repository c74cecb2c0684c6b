/*
 * Wraps an engine class so that entering, exiting, cleanup and destruction leave traces in a
 * journal and a flag, both owned by the test and needed for as long as the probe lives.
 */
#pragma once
// Nodes and handlers that record what happens to them, shared by the engine tests.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace probes {

using Journal = std::vector<std::string>;

template <class Base>
class Probe : public Base {
public:
    Probe(std::string name, Journal* journal, bool* destroyed = nullptr)
        : m_name(std::move(name)), m_journal(journal), m_destroyed(destroyed) {}
    ~Probe() override {
        if (m_destroyed) *m_destroyed = true;
    }
    // The pool owns the result, so retain it or give it a parent before the frame ends.
    static Probe* make(const std::string& name, Journal* journal, bool* destroyed = nullptr) {
        auto* p = new Probe(name, journal, destroyed);
        p->autorelease();
        return p;
    }
    void onEnter() override {
        // Written before the base call, so whatever that call logs comes after it; onExit does the
        // reverse.
        m_journal->push_back(m_name + " enter");
        Base::onEnter();
    }
    void onExit() override {
        Base::onExit();
        m_journal->push_back(m_name + " exit");
    }
    void cleanup() override {
        m_journal->push_back(m_name + " cleanup");
        Base::cleanup();
    }

private:
    std::string m_name;
    Journal* m_journal;
    bool* m_destroyed;
};

using ProbeNode = Probe<engine::Node>;
using ProbeScene = Probe<engine::Scene>;
using ProbeLayer = Probe<engine::Layer>;

}  // namespace probes
