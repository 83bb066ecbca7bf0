#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host/ht_api.h"
#include "platform/host/ht_named_object.h"
#include "platform/host/ht_string.h"

// Serial and port settings of a plotter connection.
class HT_API HT_Baud_Rate : public HT_Named_Object {
public:
    HT_Baud_Rate() = default;
    HT_Baud_Rate(const HT_Baud_Rate&) = default;
    ~HT_Baud_Rate() override;
    HT_Baud_Rate* clone() const override;

    std::int32_t get_rate() const { return m_rate; }
    void set_rate(std::int32_t rate) { m_rate = rate; }

private:
    std::int32_t m_rate = 0;
};
HT_SIMPLE_NAMED_OBJECT(HT_Parity);
HT_SIMPLE_NAMED_OBJECT(HT_Handshake);
HT_SIMPLE_NAMED_OBJECT(HT_Protocol);
HT_SIMPLE_NAMED_OBJECT(HT_IO_Method);
HT_SIMPLE_NAMED_OBJECT(HT_IO_Port);

using HT_Baud_Rate_List = HT_Named_Object_List<HT_Baud_Rate>;
using HT_Parity_List = HT_Named_Object_List<HT_Parity>;
using HT_Handshake_List = HT_Named_Object_List<HT_Handshake>;
using HT_Protocol_List = HT_Named_Object_List<HT_Protocol>;
using HT_IO_Method_List = HT_Named_Object_List<HT_IO_Method>;
using HT_IO_Port_List = HT_Named_Object_List<HT_IO_Port>;
extern template class HT_Named_Object_List<HT_Baud_Rate>;
extern template class HT_Named_Object_List<HT_Parity>;
extern template class HT_Named_Object_List<HT_Handshake>;
extern template class HT_Named_Object_List<HT_Protocol>;
extern template class HT_Named_Object_List<HT_IO_Method>;
extern template class HT_Named_Object_List<HT_IO_Port>;

// What the plotter's connection offers: its ports, and settings recorded as (key, value)
// pairs whose meaning is the host's (recorded unchanged, in call order).
class HT_API HT_Plotter_IO_Capabilities : public HT_Object {
public:
    HT_Plotter_IO_Capabilities() = default;
    HT_Plotter_IO_Capabilities(const HT_Plotter_IO_Capabilities&) = default;  // deep, may throw HT_Error
    ~HT_Plotter_IO_Capabilities() override;
    HT_Plotter_IO_Capabilities* clone() const;

    void add_pair(std::int32_t key, std::int32_t value) { m_pairs.emplace_back(key, value); }
    const std::vector<std::pair<std::int32_t, std::int32_t>>& get_pairs() const { return m_pairs; }
    HT_IO_Port_List& ports() { return m_ports; }
    const HT_IO_Port_List& ports() const { return m_ports; }

private:
    std::vector<std::pair<std::int32_t, std::int32_t>> m_pairs;
    HT_IO_Port_List m_ports;
};

// Where the plot goes when it does not go to a file: the device path or port name that the
// host's user chose (a file-system path on this platform; empty when none is set).
class HT_API HT_Plotter_IO_Configuration : public HT_Object {
public:
    ~HT_Plotter_IO_Configuration() override;
    HT_Plotter_IO_Configuration* clone() const;

    const wchar_t* get_device_path() const { return m_device_path.text(); }
    void set_device_path(const wchar_t* path) { m_device_path.copy(path); }

private:
    HT_String m_device_path;
};
