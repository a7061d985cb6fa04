// functions/finance/finance_functions.h — the implementations of the
// financial section of the catalogue.
//
// Each reads its arguments with FinanceReader in the order of its signature
// (the first failure is the result), validates, computes and ends with
// finish_result: a NaN or infinite result is #NUM!, -0 is 0. Date-aware
// functions take the workbook's date system from the context.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// Time value of money (time_value.cpp).
Value fn_pmt(Args args, EvalContext& context);
Value fn_ipmt(Args args, EvalContext& context);
Value fn_ppmt(Args args, EvalContext& context);
Value fn_pv(Args args, EvalContext& context);
Value fn_fv(Args args, EvalContext& context);
Value fn_nper(Args args, EvalContext& context);
Value fn_rate(Args args, EvalContext& context);
Value fn_cumipmt(Args args, EvalContext& context);
Value fn_cumprinc(Args args, EvalContext& context);
Value fn_ispmt(Args args, EvalContext& context);
Value fn_pduration(Args args, EvalContext& context);
Value fn_rri(Args args, EvalContext& context);
Value fn_effect(Args args, EvalContext& context);
Value fn_nominal(Args args, EvalContext& context);
Value fn_fvschedule(Args args, EvalContext& context);
Value fn_dollarde(Args args, EvalContext& context);
Value fn_dollarfr(Args args, EvalContext& context);

// Cash flows (cash_flows.cpp).
Value fn_npv(Args args, EvalContext& context);
Value fn_xnpv(Args args, EvalContext& context);
Value fn_irr(Args args, EvalContext& context);
Value fn_xirr(Args args, EvalContext& context);
Value fn_mirr(Args args, EvalContext& context);

// Depreciation (depreciation.cpp).
Value fn_sln(Args args, EvalContext& context);
Value fn_syd(Args args, EvalContext& context);
Value fn_db(Args args, EvalContext& context);
Value fn_ddb(Args args, EvalContext& context);
Value fn_vdb(Args args, EvalContext& context);
Value fn_amorlinc(Args args, EvalContext& context);
Value fn_amordegrc(Args args, EvalContext& context);

// Coupon dates (coupons.cpp).
Value fn_coupdaybs(Args args, EvalContext& context);
Value fn_coupdays(Args args, EvalContext& context);
Value fn_coupdaysnc(Args args, EvalContext& context);
Value fn_coupncd(Args args, EvalContext& context);
Value fn_couppcd(Args args, EvalContext& context);
Value fn_coupnum(Args args, EvalContext& context);

// Discounted securities, Treasury bills, interest at maturity (discounted.cpp).
Value fn_disc(Args args, EvalContext& context);
Value fn_pricedisc(Args args, EvalContext& context);
Value fn_yielddisc(Args args, EvalContext& context);
Value fn_intrate(Args args, EvalContext& context);
Value fn_received(Args args, EvalContext& context);
Value fn_tbillprice(Args args, EvalContext& context);
Value fn_tbillyield(Args args, EvalContext& context);
Value fn_tbilleq(Args args, EvalContext& context);
Value fn_accrintm(Args args, EvalContext& context);
Value fn_pricemat(Args args, EvalContext& context);
Value fn_yieldmat(Args args, EvalContext& context);

// Periodic-interest securities (periodic.cpp).
Value fn_accrint(Args args, EvalContext& context);
Value fn_price(Args args, EvalContext& context);
Value fn_yield(Args args, EvalContext& context);
Value fn_duration(Args args, EvalContext& context);
Value fn_mduration(Args args, EvalContext& context);

// Odd first or last period (odd_period.cpp).
Value fn_oddfprice(Args args, EvalContext& context);
Value fn_oddfyield(Args args, EvalContext& context);
Value fn_oddlprice(Args args, EvalContext& context);
Value fn_oddlyield(Args args, EvalContext& context);

// Euro conversion (euro.cpp).
Value fn_euroconvert(Args args, EvalContext& context);

}  // namespace calvix::functions
