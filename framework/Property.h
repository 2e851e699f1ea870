#pragma once

// A field-like accessor over a getter and a setter, so that units can write
// `Form2->Visible = true` and `if (Form3->CheckBox1->Checked)` as the design reads.
template <class Owner, class T, auto Get, auto Set> class TProperty {
  public:
    explicit TProperty(Owner *owner) : owner_(owner) {}
    TProperty(const TProperty &) = delete;
    TProperty &operator=(const TProperty &other) { return *this = static_cast<T>(other); }

    operator T() const { return (owner_->*Get)(); }
    TProperty &operator=(const T &value)
    {
        (owner_->*Set)(value);
        return *this;
    }
    T operator()() const { return (owner_->*Get)(); }

  private:
    Owner *owner_;
};

// Read-only pointer-valued accessor that may create its target on first use.
template <class Owner, class T, auto Get> class TPointerProperty {
  public:
    explicit TPointerProperty(Owner *owner) : owner_(owner) {}
    TPointerProperty(const TPointerProperty &) = delete;
    TPointerProperty &operator=(const TPointerProperty &) = delete;

    T *operator->() const { return (owner_->*Get)(); }
    operator T *() const { return (owner_->*Get)(); }

  private:
    Owner *owner_;
};
