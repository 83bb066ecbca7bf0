#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_string.h"

// The kinds of data a custom capability or configuration item can hold.
enum class HT_Custom_Data_Type { Long, Double, Boolean, String, Raw };

// The data of a custom item. Items keep their own copies (clone) of the data handed to them.
class HT_API HT_Custom_Data : public HT_Object {
public:
    ~HT_Custom_Data() override;
    virtual HT_Custom_Data_Type get_type() const = 0;
    // A copy; null when it cannot be allocated.
    virtual HT_Custom_Data* clone() const = 0;
    // The value read as a 32-bit integer: a Long its value, a Boolean its byte, a Double
    // truncated towards zero and held within the int32 range (NaN gives 0), a String or
    // Raw value 0.
    virtual std::int32_t get_integer_value() const = 0;
};

class HT_API HT_Long_Custom_Data : public HT_Custom_Data {
public:
    ~HT_Long_Custom_Data() override;
    std::int32_t get_value() const { return m_value; }
    void set_value(std::int32_t value) { m_value = value; }
    HT_Custom_Data_Type get_type() const override { return HT_Custom_Data_Type::Long; }
    std::int32_t get_integer_value() const override { return m_value; }

private:
    std::int32_t m_value = 0;
};

class HT_API HT_Std_Long_Custom_Data : public HT_Long_Custom_Data {
public:
    HT_Std_Long_Custom_Data() = default;
    explicit HT_Std_Long_Custom_Data(std::int32_t value) { set_value(value); }
    ~HT_Std_Long_Custom_Data() override;
    HT_Std_Long_Custom_Data* clone() const override;
};

class HT_API HT_Double_Custom_Data : public HT_Custom_Data {
public:
    ~HT_Double_Custom_Data() override;
    double get_value() const { return m_value; }
    void set_value(double value) { m_value = value; }
    HT_Custom_Data_Type get_type() const override { return HT_Custom_Data_Type::Double; }
    std::int32_t get_integer_value() const override;

private:
    double m_value = 0.0;
};

class HT_API HT_Std_Double_Custom_Data : public HT_Double_Custom_Data {
public:
    HT_Std_Double_Custom_Data() = default;
    explicit HT_Std_Double_Custom_Data(double value) { set_value(value); }
    ~HT_Std_Double_Custom_Data() override;
    HT_Std_Double_Custom_Data* clone() const override;
};

class HT_API HT_Boolean_Custom_Data : public HT_Custom_Data {
public:
    ~HT_Boolean_Custom_Data() override;
    // The stored byte: 1 for true, 0 for false when set from a bool.
    std::uint8_t get_value() const { return m_value; }
    void set_value(std::uint8_t value) { m_value = value; }
    HT_Custom_Data_Type get_type() const override { return HT_Custom_Data_Type::Boolean; }
    std::int32_t get_integer_value() const override { return m_value; }

private:
    std::uint8_t m_value = 0;
};

class HT_API HT_Std_Boolean_Custom_Data : public HT_Boolean_Custom_Data {
public:
    HT_Std_Boolean_Custom_Data() = default;
    explicit HT_Std_Boolean_Custom_Data(std::uint8_t value) { set_value(value); }
    ~HT_Std_Boolean_Custom_Data() override;
    HT_Std_Boolean_Custom_Data* clone() const override;
};

class HT_API HT_String_Custom_Data : public HT_Custom_Data {
public:
    ~HT_String_Custom_Data() override;
    const wchar_t* get_value() const { return m_value.text(); }
    void set_value(const wchar_t* value) { m_value.copy(value); }
    HT_Custom_Data_Type get_type() const override { return HT_Custom_Data_Type::String; }
    std::int32_t get_integer_value() const override { return 0; }

private:
    HT_String m_value;
};

class HT_API HT_Std_String_Custom_Data : public HT_String_Custom_Data {
public:
    HT_Std_String_Custom_Data() = default;
    explicit HT_Std_String_Custom_Data(const wchar_t* value) { set_value(value); }
    ~HT_Std_String_Custom_Data() override;
    HT_Std_String_Custom_Data* clone() const override;
};

class HT_API HT_Raw_Custom_Data : public HT_Custom_Data {
public:
    ~HT_Raw_Custom_Data() override;
    const std::uint8_t* get_value() const { return m_bytes.data(); }
    std::size_t get_size() const { return m_bytes.size(); }
    // Copies `size` bytes; null data or size 0 empties the value.
    void set_value(const void* data, std::size_t size);
    HT_Custom_Data_Type get_type() const override { return HT_Custom_Data_Type::Raw; }
    std::int32_t get_integer_value() const override { return 0; }

private:
    std::vector<std::uint8_t> m_bytes;
};

class HT_API HT_Std_Raw_Custom_Data : public HT_Raw_Custom_Data {
public:
    HT_Std_Raw_Custom_Data() = default;
    ~HT_Std_Raw_Custom_Data() override;
    HT_Std_Raw_Custom_Data* clone() const override;
};
